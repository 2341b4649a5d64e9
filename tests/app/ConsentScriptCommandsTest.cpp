/*
 * Plays short consent scripts against the simulated service and checks how they end and what
 * failure they report. play() parses the text, adds the consent commands bound to the rig's
 * service, then steps script, game and service together until the script is done, fails or runs
 * out of frames. Forms come either from the rig before play() or from the arrange callback during
 * it.
 */
#include "app/ConsentScriptCommands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ConsentFormRig.h"
#include "app/ScriptRunner.h"
#include "engine/core/Engine.h"

using engine::SimulatedConsent;
using Answer = SimulatedConsent::Decision::Answer;

namespace {

// Runs the script a frame at a time; `arrange` puts forms up as the game would.
ScriptRunner::Status play(
    ConsentFormRig& rig, const std::string& text, std::string& failure,
    const std::function<void(int frame)>& arrange = [](int) {}) {
    std::string error;
    auto runner = ScriptRunner::fromText(text, "consent.script", error);
    EXPECT_TRUE(runner) << error;
    if (!runner) return ScriptRunner::Status::Failed;
    // Applies to waits that give no timeout of their own, such as "wait-consent-form privacy".
    runner->defaultTimeout = 2.0;
    addConsentScriptCommands(*runner, &rig.consent);
    engine::Engine game;
    // 600 frames of 1/60 s are 10 s of game time, but the rig's clock gains 0.1 s a frame, 60 s in
    // all. A form requested straight from the service in arrange appears at the poll ending that
    // frame, so the script sees it on the next one.
    for (int frame = 0; frame < 600; ++frame) {
        arrange(frame);
        auto status = runner->advance(game);
        if (status != ScriptRunner::Status::Running) {
            failure = runner->failure();
            return status;
        }
        game.frame(1.0f / 60);
        rig.poll();
    }
    // Still Running means the frames ran out, which matches neither the Done nor the Failed the
    // tests expect.
    return ScriptRunner::Status::Running;
}

TEST(ConsentScriptCommands, WaitForEachFormAndAnswerIt) {
    ConsentFormRig rig;
    std::string failure;
    auto status = play(rig,
                       "assert-consent-form none\n"
                       "wait-consent-form consent 2\n"
                       "assert-consent-form consent\n"
                       "consent-accept\n"
                       "wait-consent-form privacy\n"
                       "consent-manage limited\n"
                       "wait-consent-form privacy\n"
                       "consent-close\n"
                       "wait-consent-form\n"
                       "consent-decline\n"
                       "assert-consent-form none\n",
                       failure, [&rig](int frame) {
                           // Waiting until frame 5 lets the script's first line find no form.
                           if (frame == 5) rig.showConsentForm();
                           // Whenever no form is up, a frame divisible by 20 asks for the privacy
                           // form, which feeds the script's later waits. The gap also leaves the
                           // last "none" check room: after an answer at frame 60 the next request
                           // comes at frame 80.
                           if (!rig.consent.pendingForm() && frame > 5 && frame % 20 == 0)
                               rig.consent.showPrivacyOptionsForm(nullptr);
                       });
    EXPECT_EQ(status, ScriptRunner::Status::Done) << failure;
    EXPECT_EQ(rig.consent.decision(), (SimulatedConsent::Decision{Answer::DoNotConsent, false}));
}

TEST(ConsentScriptCommands, MistakesAndTimeoutsFailNamingTheLine) {
    // Each message is matched as a part of the failure text. All the scripts run with the consent
    // form up, which is why "consent-close" is refused and "none" is the wrong expectation.
    const std::pair<const char*, const char*> cases[] = {
        {"wait-consent-form privacy 0.5",
         "consent.script:1: wait-consent-form: timed out waiting for the privacy form (on screen: "
         "consent)"},
        {"wait-consent-form soon", "usage: wait-consent-form [consent|privacy] [TIMEOUT]"},
        {"consent-close", "the form on screen does not take that answer (on screen: consent)"},
        {"consent-accept now", "usage: consent-accept"},
        {"consent-manage everything", "usage: consent-manage [personalised|limited]"},
        {"assert-consent-form maybe", "usage: assert-consent-form none|consent|privacy"},
        {"assert-consent-form none", "expected the consent form none, on screen: consent"},
    };
    for (const auto& [script, message] : cases) {
        SCOPED_TRACE(script);
        ConsentFormRig rig;
        rig.showConsentForm();
        std::string failure;
        EXPECT_EQ(play(rig, script, failure), ScriptRunner::Status::Failed);
        EXPECT_NE(failure.find(message), std::string::npos) << failure;
    }
}

TEST(ConsentScriptCommands, AnAnswerWithNoFormFails) {
    ConsentFormRig rig;
    std::string failure;
    // The form is missing from the first frame and nothing raises one, so the answer fails at
    // once.
    EXPECT_EQ(play(rig, "consent-accept", failure), ScriptRunner::Status::Failed);
    EXPECT_NE(failure.find("(on screen: none)"), std::string::npos) << failure;
}

}  // namespace
