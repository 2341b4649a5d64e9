/*
 * Plays a level in a LevelRig and checks what its manager does to the camera, the analytics, the
 * adverts, the game state and the saved level. Each test sets the screen size, the chosen level or
 * the saved level before rig.open(), so that the level starts with them. It then advances the game
 * with rig.run(seconds) and reports a win or a loss. An outcome is logged and, one second later,
 * becomes a result state, so the length of each run decides which side of that delay a check falls
 * on.
 */
#include "game/level/GameplayManager.h"

#include <gtest/gtest.h>

#include "LevelRig.h"
#include "game/core/PreferenceHandler.h"
#include "engine/draw/Camera.h"

namespace {

using Progression = RecordingAnalytics::Progression;

TEST(GameplayManagerTest, TallScreensGetTheTallFraming) {
    struct Case {
        int width, height;
        float size;
        engine::Vec3 position;
    };
    // The height is divided by the width: 2340 / 1080 is about 2.17 and gets the tall framing,
    // 1900 / 1000 is exactly 1.9 and still gets it, and 1920 / 1080 is about 1.78 and keeps the
    // camera as the scene has it.
    const Case cases[] = {
        {1080, 2340, 6.7f, {0, 0.8f, -10}},
        {1000, 1900, 6.7f, {0, 0.8f, -10}},  // exactly 1.9
        {1080, 1920, 5.0f, {1, 2, -10}},     // the scene's own camera
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // A new rig for each case, so that a camera already reframed cannot carry over into the
        // next.
        LevelRig rig;
        engine::Screen::setSize(c.width, c.height);
        rig.open();
        auto* camera = rig.find("Main Camera")->getComponent<engine::Camera>();
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.size);
        EXPECT_EQ(camera->transform().position(), c.position);
    }
}

TEST(GameplayManagerTest, StartLogsProgressionAndStartsThePacingClock) {
    LevelRig rig;
    Utilities::currentSelectedLevel = 4;
    // A value other than zero shows that opening the level does not reset the clock: after one
    // second it reads 7 + 1 = 8.
    Utilities::Timer = 7;
    rig.open();
    ASSERT_EQ(rig.analytics.progressions.size(), 1u);
    const Progression& p = rig.analytics.progressions[0];
    EXPECT_EQ(p.status, engine::AnalyticsService::ProgressionStatus::Start);
    EXPECT_EQ(p.first, "TugTheCord");
    // The names are a fixed word joined to a number: episode 1 gives Episode1, and level 4 gives
    // Mission4.
    EXPECT_EQ(p.second, "Episode1");
    EXPECT_EQ(p.third, "Mission4");
    EXPECT_EQ(p.score, 0);
    rig.run(1);
    EXPECT_NEAR(Utilities::Timer, 8, 0.05);
}

TEST(GameplayManagerTest, AdvertRequestsCountRealTime) {
    LevelRig rig(true);
    rig.open();
    // A frozen game (pause, spinner) must not hold the requests back.
    rig.engine->time().setTimeScale(0);
    // The checks close in on the two-second mark: nothing at 1.9 s, the interstitial request by
    // 2.1 s. The rewarded request and the banner follow by 3.1 s.
    rig.run(1.9);
    EXPECT_FALSE(rig.hasDesignEvent("Gameplay:iAd:RequestAtStart"));
    rig.run(0.2);
    EXPECT_TRUE(rig.hasDesignEvent("Gameplay:iAd:RequestAtStart"));
    EXPECT_TRUE(rig.hasDesignEvent("Gameplay:iAdSec:RequestAtStart"));
    EXPECT_FALSE(rig.hasDesignEvent("Gameplay:rAd:RequestAtStart"));
    EXPECT_TRUE(rig.ads->firstInterstitialSlot().inFlight);
    EXPECT_FALSE(rig.manager()->isBannerShown);
    rig.run(1);
    EXPECT_TRUE(rig.hasDesignEvent("Gameplay:rAd:RequestAtStart"));
    EXPECT_TRUE(rig.ads->rewardedSlot().inFlight);
    EXPECT_TRUE(rig.manager()->isBannerShown);
}

TEST(GameplayManagerTest, OnlyTheFirstOutcomeReachesAResult) {
    // An outcome can come in through the level or straight to the manager, and the first must win
    // by either way.
    enum class Via { Level, Manager };
    struct Case {
        Via via;
        bool winFirst;
        GameState reached, never;
    };
    const Case cases[] = {
        {Via::Level, true, GameState::LEVEL_COMPLETE, GameState::LEVEL_FAILED},
        {Via::Level, false, GameState::LEVEL_FAILED, GameState::LEVEL_COMPLETE},
        {Via::Manager, true, GameState::LEVEL_COMPLETE, GameState::LEVEL_FAILED},
        {Via::Manager, false, GameState::LEVEL_FAILED, GameState::LEVEL_COMPLETE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.via == Via::Level ? "level" : "manager") +
                     (c.winFirst ? ", win first" : ", loss first"));
        LevelRig rig;
        rig.open();
        rig.run(3.1);
        auto win = [&] {
            if (c.via == Via::Level)
                rig.level()->LevelComplete();
            else
                rig.manager()->OnLevelComplete();
        };
        auto loss = [&] {
            if (c.via == Via::Level)
                rig.level()->LevelFailed();
            else
                rig.manager()->OnLevelFailed(true);
        };
        if (c.winFirst) {
            win();
            // Half a second falls inside the one-second wait for the result state, so the second
            // outcome arrives while the first is still pending.
            rig.run(0.5);
            loss();
        } else {
            loss();
            rig.run(0.5);
            win();
        }
        rig.run(3);
        EXPECT_TRUE(rig.reached(c.reached));
        EXPECT_FALSE(rig.reached(c.never));
        // The start and a single outcome. A third entry would mean that the late outcome had been
        // logged too, even if its state was never reached.
        EXPECT_EQ(rig.analytics.progressions.size(), 2u);
    }
}

TEST(GameplayManagerTest, ResultStateFollowsOneSecondAfterTheOutcome) {
    LevelRig rig;
    Utilities::currentSelectedLevel = 4;
    rig.open();
    rig.run(3.1);
    rig.level()->LevelComplete();
    // At 0.9 s the result is still waiting and the state is the one the rig began with; 0.2 s more
    // takes it past the full second.
    rig.run(0.9);
    EXPECT_EQ(rig.state(), GameState::MAINMENU);
    rig.run(0.2);
    EXPECT_EQ(rig.state(), GameState::LEVEL_COMPLETE);
    ASSERT_EQ(rig.analytics.progressions.size(), 2u);
    EXPECT_EQ(rig.analytics.progressions[1].status,
              engine::AnalyticsService::ProgressionStatus::Complete);
    EXPECT_EQ(rig.analytics.progressions[1].third, "Mission4");
}

TEST(GameplayManagerTest, WinMovesTheSavedLevelOnlyFromTheSavedLevel) {
    struct Case {
        int saved, played;
        bool win;
        int savedAfter;
    };
    // A win counts only when the level played is the saved one: 4 becomes 5. Winning level 4 with
    // 6 saved must not pull the player back to 5, and a loss changes nothing.
    const Case cases[] = {
        {4, 4, true, 5},
        {6, 4, true, 6},  // replaying an earlier level
        {4, 4, false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("saved " + std::to_string(c.saved) + ", played " + std::to_string(c.played));
        LevelRig rig;
        PreferenceHandler::setCurrentLevel(c.saved);
        Utilities::currentSelectedLevel = c.played;
        rig.open();
        rig.run(3.1);
        if (c.win)
            rig.level()->LevelComplete();
        else
            rig.level()->LevelFailed();
        // Just over the one-second delay, so the result has arrived before the saved level is
        // read.
        rig.run(1.1);
        EXPECT_EQ(PreferenceHandler::currentLevel(), c.savedAfter);
    }
}

TEST(GameplayManagerTest, EnvironmentHandlerSwitchesOnExactlyOne) {
    LevelRig rig;
    rig.open();
    engine::Object* blue = rig.find("Houses/Blue");
    engine::Object* red = rig.find("Houses/Red");
    // Index 1 is Red and 0 is Blue. Going to one and then back to the other shows that each call
    // also switches off the house chosen before.
    rig.manager()->EnvironmentHanderler(1);
    EXPECT_FALSE(blue->activeSelf());
    EXPECT_TRUE(red->activeSelf());
    rig.manager()->EnvironmentHanderler(0);
    EXPECT_TRUE(blue->activeSelf());
    EXPECT_FALSE(red->activeSelf());
    // An index the scene does not have leaves every house off rather than failing.
    rig.manager()->EnvironmentHanderler(5);
    EXPECT_FALSE(blue->activeSelf());
    EXPECT_FALSE(red->activeSelf());
}

}  // namespace
