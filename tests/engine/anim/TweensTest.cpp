/*
 * Steps an engine by hand and checks what its Tweens system does to objects: when tweens land,
 * when completions fire, and what delays, loops, pauses, stops, replacement and destruction do to
 * them. A tween is set up by chained calls on what its start function returns, before the next
 * frame advances it. Landings are compared exactly and points on the way with a tolerance, because
 * a finished tween must leave its target value and not something close to it.
 */
#include "engine/anim/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/CallRecorder.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

class TweensTest : public ::testing::Test {
protected:
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) e.frame(dt);
    }
    Engine e;
    // Bound to the engine above, so it must be declared after it and destroyed before it.
    Tweens tweens{e};
};

// A tween lands on frame (delay + duration) / dt: 0.2 s and 0.3 s at 0.1 s a frame make 5. One of
// zero length still needs a frame, so it lands on 1.
struct Timing {
    float duration;
    float delay;
    float dt;
    int frames;  // the frame on which the tween lands
};

class TweenTiming : public TweensTest, public ::testing::WithParamInterface<Timing> {};

TEST_P(TweenTiming, LandsExactlyWhenDueAndNotBefore) {
    const Timing t = GetParam();
    Object& a = e.createObject("A");
    int done = 0;
    tweens.move(a, {6, -2, 1}, t.duration).delay(t.delay).onComplete([&] { ++done; });
    // Stops one frame short. Rounding in the summed frame times must neither bring the landing
    // forward to this frame nor push it past the next.
    frames(t.frames - 1, t.dt);
    EXPECT_NE(a.transform().position(), (Vec3{6, -2, 1}));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tweens.count(a), 1u);
    frames(1, t.dt);
    EXPECT_EQ(a.transform().position(), (Vec3{6, -2, 1}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tweens.count(a), 0u);
    // A landed tween is gone, so further frames must not complete it again.
    frames(10, t.dt);
    EXPECT_EQ(done, 1);
}

INSTANTIATE_TEST_SUITE_P(Tweens, TweenTiming,
                         ::testing::Values(Timing{1, 0, kFrame, 60}, Timing{0.5f, 0.5f, kFrame, 60},
                                           Timing{0.3f, 0.2f, 0.1f, 5}, Timing{1, 0, 1.0f / 30, 30},
                                           Timing{0, 0, kFrame, 1}),
                         // Named by the frame it lands on and its step: "Lands60At60Hz".
                         [](const ::testing::TestParamInfo<Timing>& c) {
                             const Timing& timing = c.param;
                             // Test names must be unique. The first two cases both land on frame
                             // 60 at 60 Hz, and only the suffix separates them. Adding 0.5 rounds
                             // the rate, so 59.99 would not be cut to 59.
                             return "Lands" + std::to_string(timing.frames) + "At" +
                                    std::to_string(static_cast<int>(1.0f / timing.dt + 0.5f)) + "Hz" +
                                    (timing.delay > 0 ? "Delayed" : "");
                         });

TEST_F(TweensTest, DelayHoldsTheObjectAndStartsFromWhereItIsThen) {
    Object& a = e.createObject("A");
    tweens.move(a, {10, 0, 0}, 1).delay(0.5f).ease(Ease::Linear);
    frames(15);
    a.transform().setPosition({4, 0, 0});  // moved by something else during the delay
    // Ends the 30 frames of delay. The object must still be exactly where it was put.
    frames(15);
    EXPECT_EQ(a.transform().position(), (Vec3{4, 0, 0}));
    frames(30);
    // Halfway from 4 to 10 is 7. A start position taken at the call, 0, would give 5.
    EXPECT_NEAR(a.transform().position().x, 7, 1e-4);
}

// A tween started by game code in the middle of a frame runs from the next frame,
// so it lands a full duration of game time after the call.
TEST_F(TweensTest, ChainedTweenFromACompletionRunsItsFullTime) {
    Object& a = e.createObject("A");
    double landed = 0;
    // A completion may start a tween of the same kind on the same object. The first lands on frame
    // 30 and the second 30 frames later, at one second.
    tweens.move(a, {1, 0, 0}, 0.5f).onComplete([&] {
        tweens.move(a, {2, 0, 0}, 0.5f).onComplete([&] { landed = e.time().time(); });
    });
    frames(59);
    EXPECT_LT(a.transform().position().x, 2);
    frames(1);
    EXPECT_EQ(a.transform().position().x, 2);
    EXPECT_NEAR(landed, 1.0, 1e-5);
}

// Starts a one-second move from its first frame, as game components do.
class MoveOnFirstFrame : public Component {
public:
    // Stays negative until the move has landed, which the test uses to tell that it has not.
    double startedAt = -1;
    double landedAt = -1;
    void onFirstFrame() override {
        startedAt = engine().time().time();
        Tweens::of(engine())->move(object(), {1, 0, 0}, 1).onComplete([this] {
            landedAt = engine().time().time();
        });
    }
};

TEST_F(TweensTest, TweenStartedDuringAFrameLandsAFullDurationLater) {
    Object& a = e.createObject("A");
    auto* mover = a.addComponent<MoveOnFirstFrame>();
    // The move starts during frame 1, which does not count towards it. After 60 frames it has
    // therefore run for 59 and lands on frame 61.
    frames(60);
    EXPECT_LT(mover->landedAt, 0);
    EXPECT_LT(a.transform().position().x, 1);
    frames(1);
    EXPECT_NEAR(mover->landedAt - mover->startedAt, 1.0, 1e-5);
    EXPECT_EQ(a.transform().position().x, 1);
}

TEST_F(TweensTest, CompletionByNameFiresOnceOnTheTweenedObjectOrAnother) {
    Object& a = e.createObject("A");
    Object& b = e.createObject("B");
    auto* ra = a.addComponent<CallRecorder>();
    auto* rb = b.addComponent<CallRecorder>();
    // Without a target the named operation is called on the tweened object; the two below name
    // one.
    tweens.move(a, {1, 0, 0}, 0.5f).onCompleteCall("Done");
    tweens.scale(a, {2, 2, 2}, 0.5f).onCompleteCall(b, "Mark", std::string("scaled"));
    tweens.rotate(b, {0, 0, 90}, 0.25f).onCompleteCall(b, "Take", 3);  // int reaches a float op
    frames(120);
    EXPECT_EQ(ra->calls, (std::vector<std::string>{"Done"}));
    // The order follows the landings, not the calls: the turn takes 15 frames and the scale 30.
    EXPECT_EQ(rb->calls, (std::vector<std::string>{"Take 3.000000", "scaled"}));
}

TEST_F(TweensTest, CompletionByNameCanCallAnObjectOperation) {
    Object& a = e.createObject("A");
    Object& door = e.createObject("Door");
    // The door has no component added here; SetActive is an operation of the object itself.
    tweens.move(a, {1, 0, 0}, 0.25f).onCompleteCall(door, "SetActive", false);
    frames(15);
    EXPECT_FALSE(door.activeSelf());
}

TEST_F(TweensTest, DestroyedObjectsEndTheirTweensSilently) {
    Object& a = e.createObject("A");
    Object& b = e.createObject("B");
    Object& c = e.createObject("C");
    int calls = 0;
    tweens.move(a, {1, 0, 0}, 1).onComplete([&] { ++calls; });
    // A value tween moves nothing, but the object passed to it ties it to that object's life.
    tweens.value(&a, 0, 1, 1, [&](float) { ++calls; });
    tweens.move(c, {1, 0, 0}, 1).onCompleteCall(b, "Done");
    frames(10);
    e.destroy(a);
    e.destroy(b);
    frames(1);
    // The setter has been counting during the frames before the destruction. Only calls after it
    // matter.
    calls = 0;
    // Long enough for every tween here to have landed, so a late completion would show.
    frames(90);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens.count(), 0u);
    // The tween whose completion target went away still ran its course.
    EXPECT_EQ(c.transform().position(), (Vec3{1, 0, 0}));
}

TEST_F(TweensTest, StopAllLeavesOrCompletesEveryTweenOnTheObject) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "leave");
        Object& a = e.createObject("A");
        Object& b = e.createObject("B");
        int doneA = 0, doneB = 0;
        float fill = 0;
        tweens.move(a, {4, 0, 0}, 1).ease(Ease::Linear).onComplete([&] { ++doneA; });
        tweens.scale(a, {3, 3, 3}, 1).onComplete([&] { ++doneA; });
        // Still in its delay when stopped. Completing must set its final 1 all the same, while
        // leaving must never call the setter.
        tweens.value(&a, 0, 1, 1, [&](float v) { fill = v; }).delay(5);
        tweens.move(b, {4, 0, 0}, 1).onComplete([&] { ++doneB; });
        frames(30);
        tweens.stopAll(a, complete);
        EXPECT_EQ(tweens.count(a), 0u);
        if (complete) {
            EXPECT_EQ(a.transform().position(), (Vec3{4, 0, 0}));
            EXPECT_EQ(a.transform().localScale(), (Vec3{3, 3, 3}));
            EXPECT_EQ(fill, 1.0f);
            // Two, because the value tween has no completion of its own.
            EXPECT_EQ(doneA, 2);
        } else {
            // Linear from 0 to 4, stopped after 30 of 60 frames.
            EXPECT_NEAR(a.transform().position().x, 2, 1e-4);
            EXPECT_EQ(fill, 0.0f);
            EXPECT_EQ(doneA, 0);
        }
        // Read after the stop, so the next second shows that nothing moves the object any more.
        const Vec3 held = a.transform().position();
        frames(60);
        EXPECT_EQ(a.transform().position(), held);
        EXPECT_EQ(doneA, complete ? 2 : 0);
        // The tween on the other object runs through its 60 frames in both rounds.
        EXPECT_EQ(doneB, 1);
        e.destroy(a);
        e.destroy(b);
        frames(1);
    }
}

TEST_F(TweensTest, HandleKillsOrCompletesOneTween) {
    Object& a = e.createObject("A");
    int done = 0;
    TweenHandle move = tweens.move(a, {2, 0, 0}, 1).onComplete([&] { ++done; });
    TweenHandle spin = tweens.rotate(a, {0, 0, 90}, 1).onComplete([&] { ++done; });
    frames(10);
    move.kill();
    spin.complete();
    // Completing a finished tween again has no effect: the count below stays at one, which comes
    // from the spin alone since a killed tween does not complete.
    spin.complete();
    EXPECT_FALSE(move.active());
    EXPECT_FALSE(spin.active());
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(a.transform().eulerAngles().z, 90, 1e-3);
    const float x = a.transform().position().x;
    frames(60);
    EXPECT_EQ(a.transform().position().x, x);
    EXPECT_EQ(done, 1);
}

TEST_F(TweensTest, ShakeStaysWithinItsAmplitudeAndEndsWhereItStarted) {
    Object& a = e.createObject("A");
    a.transform().setPosition({1, 2, 0});
    tweens.shake(a, {0.5f, 0.25f, 0}, 0.5f);
    float widest = 0;
    // Covers the 29 frames before the landing. The 30th must put the object back exactly.
    for (int i = 0; i < 29; ++i) {
        e.frame(kFrame);
        Vec3 d = a.transform().position() - Vec3{1, 2, 0};
        EXPECT_LE(std::abs(d.x), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(d.y), 0.25f + 1e-5f);
        // An axis with no amplitude must not move at all, so this one has no tolerance.
        EXPECT_EQ(d.z, 0);
        widest = std::max(widest, std::abs(d.x));
    }
    // A shake that hardly moved would pass the limits above; this asks for visible movement.
    EXPECT_GT(widest, 0.2f);
    frames(1);
    EXPECT_EQ(a.transform().position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(tweens.count(a), 0u);
}

// A refused pin shakes each time it is tapped; taps faster than the shake must not
// leave it off its place.
TEST_F(TweensTest, ShakeOverARunningShakeStillEndsWhereTheFirstStarted) {
    Object& a = e.createObject("A");
    a.transform().setPosition({1, 2, 0});
    tweens.shake(a, {0.5f, 0.5f, 0}, 0.5f);
    frames(7);
    // The next shake must begin while the object is displaced, or the test would prove nothing.
    ASSERT_NE(a.transform().position(), (Vec3{1, 2, 0}));
    // If a new shake took the current, displaced position as its resting place, the object would
    // end up there and drift further with each tap.
    tweens.shake(a, {0.5f, 0.5f, 0}, 0.5f);
    frames(4);
    tweens.shake(a, {0.5f, 0.5f, 0}, 0.5f);
    // One frame more than the last shake needs.
    frames(31);
    EXPECT_EQ(a.transform().position(), (Vec3{1, 2, 0}));
}

TEST_F(TweensTest, TimeScaleZeroFreezesScaledTweensOnly) {
    Object& scaled = e.createObject("Scaled");
    Object& real = e.createObject("Real");
    tweens.move(scaled, {1, 0, 0}, 1).ease(Ease::Linear);
    tweens.move(real, {1, 0, 0}, 1).ease(Ease::Linear).unscaled();
    frames(15);
    e.time().setTimeScale(0);
    // The frames still pass in real time: the unscaled tween gets 15 + 30 = 45 of its 60, while
    // the scaled one stays at 15.
    frames(30);
    EXPECT_NEAR(scaled.transform().position().x, 0.25f, 1e-4);
    EXPECT_NEAR(real.transform().position().x, 0.75f, 1e-4);
    e.time().setTimeScale(1);
    // Completes the scaled tween's 60 frames; the frozen ones are not made up for.
    frames(45);
    EXPECT_EQ(scaled.transform().position().x, 1);
}

TEST_F(TweensTest, InactiveObjectHoldsItsTweenUntilActiveAgain) {
    Object& a = e.createObject("A");
    tweens.move(a, {1, 0, 0}, 1).ease(Ease::Linear);
    frames(30);
    a.setActive(false);
    // Time spent inactive does not count: the tween stays at half and needs its other 30 frames
    // afterwards.
    frames(60);
    EXPECT_NEAR(a.transform().position().x, 0.5f, 1e-4);
    a.setActive(true);
    frames(30);
    EXPECT_EQ(a.transform().position().x, 1);
}

TEST_F(TweensTest, LoopsRestartYoyoAndForever) {
    // A pass takes 30 frames, so completion comes at 30 times the loops. A yoyo ends on the target
    // after an odd number of passes and back at the start after an even number. Loops of -1 run
    // without end.
    struct Case {
        int loops;
        TweenLoop type;
        float endX;
        int doneAt;  // frame of completion; 0: never
    };
    const Case cases[] = {
        {3, TweenLoop::Restart, 1, 90},
        {2, TweenLoop::Yoyo, 0, 60},
        {3, TweenLoop::Yoyo, 1, 90},
        {-1, TweenLoop::Yoyo, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        Object& a = e.createObject("A");
        int doneFrame = 0;
        // Declared outside the loops because the completion reads it by reference to note the
        // frame it fires on.
        int frame = 0;
        tweens.move(a, {1, 0, 0}, 0.5f).ease(Ease::Linear).loops(c.loops, c.type).onComplete([&] {
            doneFrame = frame;
        });
        for (frame = 1; frame <= 40; ++frame) e.frame(kFrame);
        // A third of the way into the second pass, which a yoyo runs backwards.
        EXPECT_NEAR(a.transform().position().x, c.type == TweenLoop::Yoyo ? 2.0f / 3 : 1.0f / 3,
                    1e-4);
        // The first loop leaves the counter at 41, so this one carries on without skipping or
        // repeating a frame.
        for (; frame <= 150; ++frame) e.frame(kFrame);
        EXPECT_EQ(doneFrame, c.doneAt);
        if (c.doneAt) {
            EXPECT_EQ(a.transform().position().x, c.endX);
        }
        e.destroy(a);
        e.frame(kFrame);
    }
}

TEST_F(TweensTest, NewTweenOfTheSameKindReplacesTheRunningOne) {
    Object& a = e.createObject("A");
    int first = 0;
    tweens.move(a, {5, 0, 0}, 1).onComplete([&] { ++first; });
    tweens.scale(a, {2, 2, 2}, 1);
    frames(30);
    // Same kind on the same object: the first move is dropped without completing. The scale is of
    // another kind and runs on.
    tweens.move(a, {0, 5, 0}, 1).ease(Ease::Linear);
    frames(90);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(a.transform().position().y, 5);
    EXPECT_EQ(a.transform().localScale(), (Vec3{2, 2, 2}));
}

TEST_F(TweensTest, RelativeLocalAndRotationTargets) {
    Object& parent = e.createObject("Parent");
    parent.transform().setPosition({10, 0, 0});
    Object& a = e.createObject("A", &parent);
    a.transform().setLocalPosition({1, 1, 0});
    tweens.moveLocal(a, {2, 0, 0}, 0.5f).relative();
    // 270 degrees relative is 135 at half time. A turn by the shortest way to the same orientation
    // would be at -45 by then.
    tweens.rotate(a, {0, 0, 270}, 0.5f, TweenSpace::Local).relative().ease(Ease::Linear);
    frames(15);
    // Relative turns go the long way round when asked to.
    EXPECT_NEAR(a.transform().localEulerAngles().z, 135, 1e-2);
    frames(15);
    EXPECT_EQ(a.transform().localPosition(), (Vec3{3, 1, 0}));
    // The parent's 10 plus the local 3. Moving the child locally must leave that offset in place.
    EXPECT_NEAR(a.transform().position().x, 13, 1e-5);
    EXPECT_NEAR(a.transform().localEulerAngles().z, 270, 1e-3);
}

TEST_F(TweensTest, ValueTweenFeedsItsSetterUpToTheEnd) {
    std::vector<float> seen;
    // Belongs to no object, so it runs until it ends by itself.
    tweens.value(nullptr, 2, 4, 0.5f, [&](float v) { seen.push_back(v); }).ease(Ease::Linear);
    frames(40);
    // One call for each of the 30 frames of its duration and none for the 10 after. The start
    // value is not sent on its own: the 15th call already gives 2 + 2 * 15/30 = 3.
    ASSERT_EQ(seen.size(), 30u);
    EXPECT_NEAR(seen[14], 3, 1e-4);
    EXPECT_EQ(seen.back(), 4);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(TweensTest, EachEngineFindsItsOwnSystem) {
    EXPECT_EQ(Tweens::of(e), &tweens);
    Engine other;
    EXPECT_EQ(Tweens::of(other), nullptr);
    {
        Tweens mine(other);
        // The lookup goes by engine, finds a system as soon as it is constructed and must forget
        // it when it is destroyed, or it would return a dangling pointer.
        EXPECT_EQ(Tweens::of(other), &mine);
    }
    EXPECT_EQ(Tweens::of(other), nullptr);
    EXPECT_EQ(Tweens::of(e), &tweens);
}

}  // namespace
