/*
 * Drives TweenPlayer components frame by frame and checks where the object stands, which step is
 * current and how often the completion event has fired. Most tests build their steps in code on
 * the fixture's engine; the last two read them from prefab files in a temporary folder. Times are
 * chosen to be whole numbers of frames, so each expectation names the exact frame on which
 * something happens.
 */
#include "engine/anim/TweenPlayer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/CallRecorder.h"
#include "support/TempDirectory.h"
#include "engine/core/Engine.h"
#include "engine/anim/Tweens.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

class TweenPlayerTest : public ::testing::Test {
protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kFrame);
    }
    // Adds a player with the given steps and counts its completions in the fixture's counter. It
    // does not start it: a test sets loops or playOnEnable first, then calls Play or activates the
    // object.
    TweenPlayer& player(Object& o, std::vector<TweenStep> steps) {
        auto* p = o.addComponent<TweenPlayer>();
        p->steps = std::move(steps);
        p->onComplete.addListener([this] { ++completed; });
        return *p;
    }
    Engine e;
    // Declared after the engine it is bound to, so it is destroyed first.
    Tweens tweens{e};
    int completed = 0;
};

TEST_F(TweenPlayerTest, PlaysStepsInOrderThenInvokesItsEndOnce) {
    Object& a = e.createObject("A");
    TweenPlayer& p =
        player(a, {{TweenStepKind::Move, {1, 0, 0}, 0.5f, 0, Ease::Linear, false},
                   {TweenStepKind::Rotate, {0, 0, 90}, 0.5f, 0, Ease::Linear, false},
                   {TweenStepKind::Scale, {2, 2, 2}, 0.5f, 0.25f, Ease::Linear, false}});
    p.Play();
    // Expected state at a frame counted from Play. A step of -1 means the player has finished.
    struct Check {
        int frame;
        int step;
        float x, z, scale;
    };
    // Each step starts once the one before has landed; the last waits out its delay.
    const Check checks[] = {{15, 0, 0.5f, 0, 1},    {30, 1, 1, 0, 1},   {45, 1, 1, 45, 1},
                            {60, 2, 1, 90, 1},      {75, 2, 1, 90, 1},  {90, 2, 1, 90, 1.5f},
                            {104, 2, 1, 90, 1.97f}, {105, -1, 1, 90, 2}};
    // The scale step shows the sums: it becomes current at frame 60, waits 0.25 s until 75, then
    // grows for 30 frames. At 90 it is halfway, 1.5; at 104 it is 29/30 of the way, about 1.97; at
    // 105 it lands on 2.
    int frame = 0;
    for (const Check& c : checks) {
        // The table holds absolute frames, so only the difference from the last row is run.
        frames(c.frame - frame);
        frame = c.frame;
        SCOPED_TRACE(frame);
        EXPECT_EQ(p.currentStep(), c.step);
        EXPECT_NEAR(a.transform().position().x, c.x, 1e-4);
        EXPECT_NEAR(a.transform().eulerAngles().z, c.z, 1e-2);
        EXPECT_NEAR(a.transform().localScale().x, c.scale, 1e-2);
        EXPECT_EQ(completed, c.step == -1 ? 1 : 0);
    }
    // One more second would expose an end that is invoked again.
    frames(60);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(p.isPlaying());
}

TEST_F(TweenPlayerTest, LoopsRunWholePassesAndForeverNeverEnds) {
    for (int loops : {2, -1}) {
        SCOPED_TRACE(loops);
        completed = 0;
        Object& a = e.createObject("A");
        TweenPlayer& p =
            player(a, {{TweenStepKind::Move, {1, 0, 0}, 0.25f, 0, Ease::Linear, true},
                       {TweenStepKind::Move, {-1, 0, 0}, 0.25f, 0, Ease::Linear, true}});
        p.loops = loops;
        p.Play();
        // A pass is 15 frames out and 15 back, so two passes take 60. Frame 59 is 14 frames into
        // the second way back: 1 - 14/15 = 1/15. The endless player is in its second pass too,
        // hence the same position for both.
        frames(59);
        EXPECT_EQ(completed, 0);
        EXPECT_NEAR(a.transform().position().x, loops == 2 ? 1.0f / 15 : 1.0f / 15, 1e-4);
        frames(1);
        EXPECT_EQ(completed, loops == 2 ? 1 : 0);
        frames(120);
        EXPECT_EQ(completed, loops == 2 ? 1 : 0);
        EXPECT_EQ(p.isPlaying(), loops == -1);
        // The fixture's engine serves both rounds, so the object goes before the next one starts.
        e.destroy(a);
        frames(1);
    }
}

TEST_F(TweenPlayerTest, StopHoldsTheObjectAndPlayStartsOver) {
    Object& a = e.createObject("A");
    TweenPlayer& p = player(a, {{TweenStepKind::Move, {1, 0, 0}, 0.5f, 0, Ease::Linear, false},
                                {TweenStepKind::Move, {1, 1, 0}, 0.5f, 0, Ease::Linear, false}});
    p.Play();
    frames(15);
    p.Stop();
    frames(60);
    EXPECT_NEAR(a.transform().position().x, 0.5f, 1e-4);
    EXPECT_EQ(completed, 0);
    // Starts from the first step again, with the object still at the 0.5 where Stop left it.
    p.Play();
    frames(15);
    p.Play();  // a second play restarts from the first step
    // Thirty frames after the restart the first step has just landed and the second has not moved
    // yet. Had the second Play been ignored, 45 frames would have passed and y would be 0.5.
    frames(30);
    EXPECT_EQ(p.currentStep(), 1);
    EXPECT_EQ(a.transform().position(), (Vec3{1, 0, 0}));
    frames(30);
    EXPECT_EQ(a.transform().position(), (Vec3{1, 1, 0}));
    EXPECT_EQ(completed, 1);

    p.Play();
    frames(5);
    // Stopping the tweens from outside must end the player as well, not leave it waiting for a
    // step that will never land.
    tweens.stopAll(a);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.currentStep(), -1);
}

TEST_F(TweenPlayerTest, PlayOnEnableStartsEachTimeTheObjectIsActivated) {
    Object& a = e.createObject("A");
    // Inactive before the player is added, so playOnEnable can be set before the activation it
    // reacts to.
    a.setActive(false);
    TweenPlayer& p =
        player(a, {{TweenStepKind::Shake, {0.3f, 0, 0}, 0.5f, 0, Ease::Linear, false}});
    p.playOnEnable = true;
    frames(5);
    EXPECT_FALSE(p.isPlaying());
    a.setActive(true);
    // No frame runs in between: activation itself starts the player.
    EXPECT_TRUE(p.isPlaying());
    frames(30);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(a.transform().position(), (Vec3{0, 0, 0}));
}

TEST_F(TweenPlayerTest, ConfiguredInDataAndPlayedByName) {
    TempDirectory dir;
    std::filesystem::create_directories(dir / "Prefabs");
    std::ofstream(dir / "Prefabs/Plank.json") << R"({
      "name": "Plank",
      "components": [
        { "type": "CallRecorder" },
        { "type": "TweenPlayer",
          "steps": [ { "kind": "moveLocal", "target": [0, -2, 0], "duration": 0.5,
                       "ease": "linear", "relative": true },
                     { "kind": "rotate", "target": [0, 0, 30], "duration": 0.25, "delay": 0.25 } ],
          "onComplete": [ { "target": "", "call": "Mark", "arg": "dropped" },
                          { "target": "", "call": "SetActive", "arg": false } ] } ] })";
    // Reads prefabs from the temporary folder, so it is separate from the fixture's engine and
    // needs a Tweens of its own.
    Engine local(dir.path());
    Tweens localTweens(local);
    std::vector<DataError> errors;
    Object* plank = local.instantiate("Prefabs/Plank", nullptr, &errors);
    ASSERT_NE(plank, nullptr) << (errors.empty() ? "" : errors[0].toString());
    // Placed after loading but before Play. The first step is relative, so it ends at 3 - 2 = 1.
    plank->transform().setPosition({0, 3, 0});
    Component* c = plank->getComponent<TweenPlayer>();
    c->type()->operation("Play")->call(*c, Value{});
    // The steps take 0.5 s, then 0.25 s of delay and 0.25 s of turning: 60 frames. After 59
    // nothing may have been called.
    for (int i = 0; i < 59; ++i) local.frame(kFrame);
    EXPECT_TRUE(plank->getComponent<CallRecorder>()->calls.empty());
    local.frame(kFrame);
    // Both completion entries ran: Mark left its argument in the recorder, and SetActive switched
    // the object off.
    EXPECT_EQ(plank->getComponent<CallRecorder>()->calls, (std::vector<std::string>{"dropped"}));
    EXPECT_FALSE(plank->activeSelf());
    EXPECT_EQ(plank->transform().position(), (Vec3{0, 1, 0}));
    EXPECT_NEAR(plank->transform().eulerAngles().z, 30, 1e-3);
}

TEST_F(TweenPlayerTest, UnknownStepKindIsReportedWithItsPlace) {
    TempDirectory dir;
    std::filesystem::create_directories(dir / "Prefabs");
    std::ofstream(dir / "Prefabs/Bad.json") << R"({ "name": "Bad", "components": [
        { "type": "TweenPlayer", "steps": [ { "kind": "jump", "target": [0, 1, 0] } ] } ] })";
    auto errors = DataLoader::validateFile(dir.path(), dir / "Prefabs/Bad.json");
    ASSERT_EQ(errors.size(), 1u);
    // The pointer leads through the component and step indexes to the bad field itself, not just
    // to the component.
    EXPECT_EQ(errors[0].pointer, "/components/0/steps/0/kind");
}

}  // namespace
