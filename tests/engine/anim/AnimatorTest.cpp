/*
 * Drives animators frame by frame and checks what they do: which state the parameters lead to,
 * when triggers are used up, which clip events fire, and how curves move the objects. Controllers
 * are mostly small inline JSON documents, with the shipped Roar and Needle for whole sequences.
 * Tests set parameters, run a number of frames and then read the state, the normalized time or the
 * calls a CallRecorder on the animated object received. Timing counts matter: the frame that takes
 * a transition leaves the new state at time 0.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/CallRecorder.h"
#include "engine/anim/Animators.h"
#include "engine/core/Engine.h"

using namespace engine;
using json = nlohmann::json;

namespace {

constexpr float kFrame = 1.0f / 60;

// Parses an inline controller and fails the calling test on any reported error. The result is
// shared and const, so several animators can play it at once while their parameters and times stay
// their own.
std::shared_ptr<const AnimatorController> controllerFrom(const std::string& text) {
    std::vector<DataError> errors;
    std::vector<RefFixup> fixups;
    LoadContext ctx(errors, fixups);
    ctx.file = "inline";
    auto c = AnimatorController::read(json::parse(text), {}, ctx);
    EXPECT_TRUE(errors.empty()) << errors[0].toString();
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) e.frame(dt);
    }
    // The recorder goes on the same object as the animator, because that is where clip events are
    // delivered and where calls() looks for them.
    Animator& animated(const std::string& name, std::shared_ptr<const AnimatorController> c) {
        Object& o = e.createObject(name);
        o.addComponent<CallRecorder>();
        auto* a = o.addComponent<Animator>();
        a->setController(std::move(c));
        return *a;
    }
    static const std::vector<std::string>& calls(const Animator& a) {
        return a.object().getComponent<CallRecorder>()->calls;
    }
    // Folds the angle into -180 to 180, so a needle at -80 that reads back as 280 compares as -80.
    static float signedZ(const Object& o) {
        float z = o.transform().localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    // Tests get a fresh engine over the source data directory, which is what lets them load
    // shipped controllers by path. It is declared before animators, which needs it for its whole
    // life.
    Engine e{PH_SOURCE_DATA_DIR};
    Animators animators{e};
};

// Transitions from "any" are tried before Idle's own. A bool or trigger condition without a mode
// means that the parameter is set.
TEST_F(AnimatorTest, ConditionsPickTheState) {
    const auto c = controllerFrom(R"({
      "parameters": [ {"name": "State", "type": "int"}, {"name": "isRun", "type": "bool"},
                      {"name": "Speed", "type": "float"}, {"name": "Jump", "type": "trigger"} ],
      "states": [ {"name": "Idle"}, {"name": "Walk"}, {"name": "Run"}, {"name": "Crawl"},
                  {"name": "Jump"}, {"name": "Sit"} ],
      "transitions": [
        {"from": "any", "to": "Walk", "conditions": [{"parameter": "State", "mode": "equals", "value": 1}]},
        {"from": "any", "to": "Run", "conditions": [{"parameter": "isRun"},
                                                    {"parameter": "Speed", "mode": "greater", "value": 0.5}]},
        {"from": "any", "to": "Crawl", "conditions": [{"parameter": "Speed", "mode": "less", "value": -1}]},
        {"from": "any", "to": "Jump", "conditions": [{"parameter": "Jump"}]},
        {"from": "Idle", "to": "Sit", "conditions": [{"parameter": "State", "mode": "notEquals", "value": 0},
                                                     {"parameter": "isRun", "mode": "false"}]} ] })");
    struct Case {
        const char* name;
        std::function<void(Animator&)> set;
        const char* state;
    };
    // Idle is the first state and so the starting one. In the "int equals" case State 1 also
    // satisfies Idle's transition to Sit, being not 0 with isRun false; Walk wins because it comes
    // from any state. With State 5 only Sit is left.
    const Case cases[] = {
        {"nothing set", [](Animator&) {}, "Idle"},
        {"int equals", [](Animator& a) { a.SetInteger("State", 1); }, "Walk"},
        {"bool and float greater",
         [](Animator& a) {
             a.SetBool("isRun", true);
             a.SetFloat("Speed", 1);
         },
         "Run"},
        {"greater is strict",
         [](Animator& a) {
             a.SetBool("isRun", true);
             a.SetFloat("Speed", 0.5f);
         },
         "Idle"},
        {"float less", [](Animator& a) { a.SetFloat("Speed", -2); }, "Crawl"},
        {"less is strict", [](Animator& a) { a.SetFloat("Speed", -1); }, "Idle"},
        {"trigger", [](Animator& a) { a.SetTrigger("Jump"); }, "Jump"},
        {"notEquals and false", [](Animator& a) { a.SetInteger("State", 5); }, "Sit"},
        {"one condition fails",
         [](Animator& a) {
             a.SetInteger("State", 5);
             a.SetBool("isRun", true);
         },
         "Idle"},
        {"any state goes before the state's own",
         [](Animator& a) {
             a.SetInteger("State", 5);
             a.SetTrigger("Jump");
         },
         "Jump"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Animator& a = animated("A", c);
        EXPECT_EQ(a.currentStateName(), "Idle");
        k.set(a);
        frames(1);
        EXPECT_EQ(a.currentStateName(), k.state);
        // A condition that stays true does not restart the state it led to.
        frames(30);
        EXPECT_EQ(a.currentStateName(), k.state);
        // A state restarted on each frame would stay near 0, whereas 30 undisturbed frames bring
        // it to half a second. States without a clip keep time too.
        EXPECT_GT(a.normalizedTime(), 0.49f);
        e.destroy(a.object());
        frames(1);
    }
}

// Jump lasts 0.5 s and then returns to Idle by its exit time, so a trigger that stayed set would
// start another jump soon after.
TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
    Animator& a = animated("A", controllerFrom(R"({
      "parameters": [ {"name": "Jump", "type": "trigger"} ],
      "clips": { "Jump": {"length": 0.5} },
      "states": [ {"name": "Idle"}, {"name": "Jump", "clip": "Jump"} ],
      "transitions": [ {"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Jump"}]},
                       {"from": "Jump", "to": "Idle", "exitTime": 1} ] })"));
    int jumps = 0;
    std::string last = a.currentStateName();
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            // Counts entries into Jump, not frames spent there, by comparing with the state of the
            // frame before.
            if (a.currentStateName() != last && a.currentStateName() == "Jump") ++jumps;
            last = a.currentStateName();
        }
    };
    a.SetTrigger("Jump");
    // A trigger is a flag and not a counter: set twice before a frame, it still gives one jump.
    a.SetTrigger("Jump");
    run(1);
    EXPECT_EQ(last, "Jump");
    EXPECT_FALSE(a.GetTrigger("Jump"));
    // Two seconds are enough for several 0.5 s jumps, so a leftover trigger would show in the
    // count.
    run(120);
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(last, "Idle");

    a.SetTrigger("Jump");
    // Withdrawn before a frame could use it, so no transition sees it.
    a.ResetTrigger("Jump");
    run(10);
    EXPECT_EQ(jumps, 1);
}

// Events fire once for every pass through their time, however the frames fall.
TEST_F(AnimatorTest, ClipEventsFireOncePerPass) {
    const auto c = controllerFrom(R"({
      "clips": {
        "Tick": {"length": 1, "loop": true,
                 "events": [ {"time": 0, "call": "Mark", "arg": "start"},
                             {"time": 0.5, "call": "Mark", "arg": "half"},
                             {"time": 1, "call": "Mark", "arg": "end"} ]},
        "Once": {"length": 1, "events": [ {"time": 1, "call": "Mark", "arg": "once"} ]} },
      "states": [ {"name": "Tick", "clip": "Tick"}, {"name": "Once", "clip": "Once"} ] })");
    // From 165 small frames to a single one of 2.75 s, which has to deliver the events of several
    // loops in one step.
    for (float dt : {kFrame, 0.02f, 0.25f, 2.75f}) {
        SCOPED_TRACE(dt);
        Animator& loop = animated("Loop", c);
        Animator& once = animated("Once", c);
        once.Play("Once");
        // Rounding may overshoot a little: 0.02 gives 138 frames, or 2.76 s. That is still between
        // 2.5 and 3, so the expected counts hold.
        frames(static_cast<int>(std::lround(2.75f / dt)), dt);
        auto count = [](const Animator& a, const char* what) {
            return std::count(calls(a).begin(), calls(a).end(), what);
        };
        // In 2.75 s the loop passes its start at 0, 1 and 2, its half at 0.5, 1.5 and 2.5, and its
        // end at 1 and 2.
        EXPECT_EQ(count(loop, "start"), 3);
        EXPECT_EQ(count(loop, "half"), 3);
        EXPECT_EQ(count(loop, "end"), 2);
        EXPECT_EQ(calls(once), (std::vector<std::string>{"once"}));
        // Time runs on past the end of a clip that does not loop, without firing its event again.
        EXPECT_GT(once.normalizedTime(), 2.7f);
        e.destroy(loop.object());
        e.destroy(once.object());
        frames(1);
    }
}

TEST_F(AnimatorTest, RoarEndsWithItsEventThenWalksOn) {
    Object& gorilla = e.createObject("Gorilla");
    Object& body = e.createObject("Body", &gorilla);
    auto* recorder = gorilla.addComponent<CallRecorder>();
    auto* a = gorilla.addComponent<Animator>();
    ASSERT_TRUE(a->setController("Animators/Roar"));
    frames(30);
    EXPECT_EQ(a->currentStateName(), "Idle");
    a->SetBool("isActionPlayed", true);
    // One frame takes the transition and the other 60 play one second of the two-second clip.
    frames(61);  // half way through the roar
    EXPECT_EQ(a->currentStateName(), "Roar");
    EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-3);
    EXPECT_NEAR(body.transform().localScale().x, 1.15f, 1e-4);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"EnableHitParticle"}));
    // Now 119 frames into the clip, one short of its end, so the closing event must not have fired
    // yet.
    frames(59);
    EXPECT_EQ(recorder->count("RoarAnimEnd"), 0);
    frames(1);
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"EnableHitParticle", "DisableHitParticle", "RoarAnimEnd"}));
    EXPECT_EQ(a->currentStateName(), "Walk");
    // The current state is already Walk while the blend from the roar is still running; 12 frames,
    // or 0.2 s, later it is over.
    EXPECT_TRUE(a->isInTransition());
    frames(12);
    EXPECT_FALSE(a->isInTransition());
    // The flag stays up, but nothing leads back into the roar.
    frames(300);
    EXPECT_EQ(recorder->calls.size(), 3u);
    EXPECT_EQ(a->currentStateName(), "Walk");
}

TEST_F(AnimatorTest, NeedleSwingsBackAndForthAndFreezesWhenDisabled) {
    Object& needle = e.createObject("Needle");
    auto* a = needle.addComponent<Animator>();
    ASSERT_TRUE(a->setController("Animators/Needle"));
    // Sampled every half second: the needle is at -80 after 1 s and at 80 after 2 s, and the swing
    // then repeats.
    const float expected[] = {0, -80, 0, 80, 0, -80};
    for (float z : expected) {
        frames(30);
        EXPECT_NEAR(signedZ(needle), z, 0.05f);
    }
    // Moves the needle away from its turning point at -80 before it is frozen.
    frames(10);
    a->setEnabled(false);
    const float held = signedZ(needle);
    const float t = a->normalizedTime();
    frames(37);
    // Compared exactly, because a disabled animator must neither write the pose nor advance its
    // time.
    EXPECT_EQ(signedZ(needle), held);
    EXPECT_EQ(a->normalizedTime(), t);
    a->setEnabled(true);
    frames(1);
    EXPECT_NE(signedZ(needle), held);
}

TEST_F(AnimatorTest, EventThatReplaysTheAnimatorEndsThatStepsEvents) {
    Animator& a = animated("A", controllerFrom(R"({
      "clips": { "A": {"length": 1, "events": [ {"time": 0.5, "call": "Play", "arg": "B"},
                                                {"time": 0.75, "call": "Mark", "arg": "late"} ]} },
      "states": [ {"name": "A", "clip": "A"}, {"name": "B"} ] })"));
    // One step of a whole second passes both events. The first calls Play on the animator itself
    // and leaves state A, so the later event of A is dropped.
    frames(1, 1.0f);
    EXPECT_EQ(a.currentStateName(), "B");
    EXPECT_TRUE(calls(a).empty());
}

TEST_F(AnimatorTest, ParametersReadBackAndRefuseTheWrongType) {
    Animator& a = animated("A", controllerFrom(R"({
      "parameters": [ {"name": "State", "type": "int", "default": 3}, {"name": "Run", "type": "float"} ],
      "states": [ {"name": "Idle"} ] })"));
    // The declared default can be read as soon as the controller is set, before a frame has run.
    EXPECT_EQ(a.GetInteger("State"), 3);
    a.SetInteger("State", -1);
    a.SetBool("State", true);  // wrong type: ignored
    a.SetFloat("Run", 1.5f);
    a.SetBool("isPrankDone", true);  // not declared: kept so it reads back
    EXPECT_EQ(a.GetInteger("State"), -1);
    EXPECT_EQ(a.GetFloat("Run"), 1.5f);
    EXPECT_TRUE(a.GetBool("isPrankDone"));
    // A name that was neither declared nor set reads as false.
    EXPECT_FALSE(a.GetBool("unknown"));
}

}  // namespace
