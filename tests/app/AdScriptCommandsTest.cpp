/*
 * Runs short advert scripts against a test rig and checks how they end. play() moves the script
 * runner, the advert manager and the rig forward together, and opens the interstitial itself, so
 * the scripts only wait for it, watch it and close it. One test follows an advert from before it
 * appears until after it is closed; the other expects faulty or timed-out scripts to fail with a
 * given message.
 */
#include "app/AdScriptCommands.h"

#include <gtest/gtest.h>

#include <string>

#include "game/ads/AdsTestRig.h"
#include "app/ScriptRunner.h"

namespace {

// Plays the script one frame at a time while the game shows an interstitial once it has one.
ScriptRunner::Status play(AdsRig& rig, const std::string& text, std::string& failure) {
    std::string error;
    auto runner = ScriptRunner::fromText(text, "ads.script", error);
    EXPECT_TRUE(runner) << error;
    // EXPECT_TRUE notes the failure but carries on, so this return keeps the null runner from
    // being used.
    if (!runner) return ScriptRunner::Status::Failed;
    runner->defaultTimeout = 5.0;
    addAdScriptCommands(*runner, &*rig.sim);
    rig.manager->Load1stInterstitial();
    bool shown = false;
    // The limit ends a script that would run forever. play() then returns Running, which neither
    // test accepts.
    for (int frame = 0; frame < 2000; ++frame) {
        // The flag allows one showing per script. Without it a newly loaded interstitial could
        // open after ad-close and upset the final assertions.
        if (!shown && rig.manager->IsInterstitialAdReady()) {
            rig.manager->ShowInterstitial();
            shown = true;
        }
        auto status = runner->advance(*rig.engine);
        if (status != ScriptRunner::Status::Running) {
            failure = runner->failure();
            return status;
        }
        rig.step();
    }
    return ScriptRunner::Status::Running;
}

TEST(AdScriptCommands, WaitWatchAndCloseTheAdvertOnScreen) {
    AdsRig rig;
    rig.startUp();
    std::string failure;
    const auto status = play(rig,
                             "assert-ad-showing false\n"
                             "wait-ad-gone 1\n"
                             "wait-ad-showing interstitial 5\n"
                             "assert-ad-showing true\n"
                             "ad-watch\n"
                             "wait-frames 2\n"
                             "ad-close\n"
                             "wait-ad-gone 1\n"
                             "assert-ad-showing false\n",
                             failure);
    EXPECT_EQ(status, ScriptRunner::Status::Done) << failure;
    EXPECT_FALSE(rig.manager->isFullScreenAdShowing);
    EXPECT_EQ(rig.analytics.countDesign("Admob:iAd:Closed"), 1);
}

TEST(AdScriptCommands, MistakesAndTimeoutsFailNamingTheLine) {
    // The messages are matched as parts of the failure text, so the script name and line number
    // are checked only where they are spelled out. In the first case the script waits for a
    // rewarded advert while play() shows an interstitial, so the timeout names both.
    const std::pair<const char*, const char*> cases[] = {
        {"wait-ad-showing rewarded 2",
         "ads.script:1: wait-ad-showing: timed out waiting for "
         "rewarded advert (showing: interstitial)"},
        {"wait-ad-showing video", "unknown advert format 'video'"},
        {"wait-ad-showing interstitial soon", "usage: wait-ad-showing [FORMAT] [TIMEOUT]"},
        {"ad-close", "ad-close: no advert on screen"},
        {"ad-watch", "ad-watch: no full-screen advert on screen (showing: nothing)"},
        {"assert-ad-showing maybe", "usage: assert-ad-showing true|false"},
        {"wait-ad-showing interstitial 5\nwait-ad-gone 1",
         "ads.script:2: wait-ad-gone: timed out waiting for the interstitial advert to end"},
        {"wait-ad-gone later", "usage: wait-ad-gone [TIMEOUT]"},
        {"assert-ad-showing true", "expected an advert showing true, showing: nothing"},
    };
    for (const auto& [script, message] : cases) {
        SCOPED_TRACE(script);
        // A fresh rig for each case keeps an advert left open by one script from affecting the
        // next.
        AdsRig rig;
        rig.startUp();
        std::string failure;
        EXPECT_EQ(play(rig, script, failure), ScriptRunner::Status::Failed);
        EXPECT_NE(failure.find(message), std::string::npos) << failure;
    }
}

}  // namespace
