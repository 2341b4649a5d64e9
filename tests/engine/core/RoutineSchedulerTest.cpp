/*
 * Checks how coroutines and delayed calls started on a component advance with Engine::frame() and
 * end with their owner. The fixture's routines append a word to steps whenever they get past a
 * wait, so the contents of steps show which waits have finished and in what order. Routines stop
 * when their owner becomes inactive, while delayed calls go on until the owner is destroyed or
 * they are cancelled. Frames last 1/60 s, and tests of timed waits run a frame or more beyond the
 * exact count, so rounding does not decide them.
 */
#include "engine/core/RoutineScheduler.h"

#include <gtest/gtest.h>

#include "support/LifecycleProbe.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

struct Runner : public ::testing::Test {
    Engine e;
    Object* obj = nullptr;
    LifecycleProbe* probe = nullptr;
    std::vector<std::string> steps;

    void SetUp() override {
        obj = &e.createObject("R");
        probe = obj->addComponent<LifecycleProbe>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(1.0f / 60);
    }
    Routine waitGame(float s) {
        steps.push_back("start");
        co_await WaitSeconds{s};
        steps.push_back("game");
    }
    Routine waitReal(float s) {
        co_await WaitRealSeconds{s};
        steps.push_back("real");
    }
    // Never finishes by itself, so it can only end through its handle or its owner. Waiting comes
    // before the push: n frames give n ticks and starting gives none.
    Routine counting() {
        for (;;) {
            co_await NextFrame{};
            steps.push_back("tick");
        }
    }
    Routine child() {
        co_await NextFrame{};
        steps.push_back("child");
    }
    Routine parent() {
        co_await child();
        steps.push_back("parent");
    }
    Routine endOfFrame() {
        co_await EndOfFrame{};
        steps.push_back("eof");
    }
};

TEST_F(Runner, GameTimeWaitFreezesAtTimeScaleZeroRealTimeDoesNot) {
    probe->startRoutine(waitGame(0.5f));
    probe->startRoutine(waitReal(0.5f));
    // startRoutine runs the body up to its first wait straight away, before any frame.
    EXPECT_EQ(steps, (std::vector<std::string>{"start"}));
    e.time().setTimeScale(0);
    frames(60);
    EXPECT_EQ(steps, (std::vector<std::string>{"start", "real"}));
    e.time().setTimeScale(1);
    // 29 frames are about 0.483 s, still short of 0.5; the next two bring it to about 0.517 s. The
    // second spent at scale 0 counted for nothing.
    frames(29);
    EXPECT_EQ(steps.size(), 2u);
    frames(2);
    EXPECT_EQ(steps.back(), "game");
}

TEST_F(Runner, RoutineEndsWhenOwnerBecomesInactiveAndDoesNotResumeAfter) {
    probe->startRoutine(counting());
    frames(3);
    EXPECT_EQ(steps.size(), 3u);
    obj->setActive(false);
    // The routine is dropped inside setActive(false), not at the next frame.
    EXPECT_EQ(e.routines().count(), 0u);
    obj->setActive(true);
    frames(3);
    EXPECT_EQ(steps.size(), 3u);
}

TEST_F(Runner, RoutineEndsWhenOwnerIsDestroyed) {
    probe->startRoutine(counting());
    frames(1);
    e.destroy(*obj);
    frames(3);
    // The owner lives to the end of the frame it was destroyed in.
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_EQ(e.routines().count(), 0u);
}

TEST_F(Runner, StopByHandleStopsOnlyThatRoutine) {
    RoutineHandle a = probe->startRoutine(counting());
    probe->startRoutine(waitGame(0.1f));
    probe->stopRoutine(a);
    frames(10);
    EXPECT_EQ(steps, (std::vector<std::string>{"start", "game"}));
}

TEST_F(Runner, NestedRoutineResumesParentWhenDone) {
    probe->startRoutine(parent());
    frames(1);
    // The child waits one frame, and the parent goes on in the same frame the child finishes in.
    EXPECT_EQ(steps, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(Runner, EndOfFrameWaitRunsInTheSameFrame) {
    probe->startRoutine(endOfFrame());
    EXPECT_TRUE(steps.empty());
    frames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"eof"}));
}

TEST_F(Runner, InactiveOwnerCannotStartARoutine) {
    obj->setActive(false);
    // The returned handle tests as false when nothing was started.
    EXPECT_FALSE(probe->startRoutine(counting()));
}

TEST_F(Runner, DelayedCallSurvivesDeactivationEndsWithDestructionCancelsByMethod) {
    probe->invoke<&LifecycleProbe::Bump>(0.5f);
    obj->setActive(false);
    frames(31);
    EXPECT_EQ(probe->counter, 1);

    probe->invoke<&LifecycleProbe::Bump>(0.1f);
    probe->invoke<&LifecycleProbe::Bump>(0.2f);
    EXPECT_TRUE(probe->isInvoking<&LifecycleProbe::Bump>());
    // One cancel removes both pending calls of the method; the 30 frames after it would have
    // outlasted the longer delay.
    probe->cancelInvoke<&LifecycleProbe::Bump>();
    EXPECT_FALSE(probe->isInvoking<&LifecycleProbe::Bump>());
    frames(30);
    EXPECT_EQ(probe->counter, 1);

    probe->invoke<&LifecycleProbe::Bump>(0.1f);
    e.destroy(*obj);
    frames(30);  // nothing runs on a destroyed component
    EXPECT_EQ(e.delayedCalls().count(), 0u);
}

TEST_F(Runner, DelayedCallWaitsGameTime) {
    probe->invoke<&LifecycleProbe::Bump>(0.5f);
    e.time().setTimeScale(0);
    frames(120);
    EXPECT_EQ(probe->counter, 0);
    e.time().setTimeScale(2);
    // At scale 2, 16 frames give 32/60 s, about 0.533 s of game time, just past the 0.5 s delay.
    frames(16);
    EXPECT_EQ(probe->counter, 1);
}

}  // namespace
