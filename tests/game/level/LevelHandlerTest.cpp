/*
 * Checks how LevelHandler sets up a shown level and how it carries an outcome to its result, with
 * or without an interstitial in between. The tests use showLevel() to get past the loading wait,
 * then call LevelComplete() or LevelFailed() and watch the spinner, the simulated advert and the
 * game state. Whether an advert comes first depends on two globals, ShowIadBeforeLevelCompAndFail
 * and the pacing clock Utilities::Timer, which are set before the level opens.
 */
#include "game/level/LevelHandler.h"

#include <gtest/gtest.h>

#include "LevelRig.h"
#include "game/ads/AdIntervalTimer.h"
#include "game/audio/TeacherDialogueHandler.h"
#include "game/core/PreferenceHandler.h"
#include "engine/ui/CanvasGroup.h"

namespace {

// Level 1 shows its template after the start wait.
void showLevel(LevelRig& rig) {
    // Globals and preferences that shape the level must be set before this helper is called, since
    // the level is opened and shown here. It returns void because gtest's ASSERT macros need a
    // void function.
    rig.open();
    rig.run(3.1);
    ASSERT_TRUE(rig.level());
}

TEST(LevelHandlerTest, CharactersTakeTheStartPointsLocalPositionAndWorldRotation) {
    LevelRig rig;
    Utilities::showLevel1Varient = false;
    showLevel(rig);
    engine::Object* milo = rig.find("Characters/Milo");
    EXPECT_TRUE(milo->activeSelf());
    // Starts sits at y = 1 in the template: the local position is copied, not the world one.
    EXPECT_EQ(milo->transform().localPosition(), (engine::Vec3{-2, 0.5f, 0}));
    // A forward of (0, 0, -1) is half a turn away from the default +z. The small tolerance allows
    // for rounding in the rotation.
    const engine::Vec3 forward = milo->transform().forward();
    EXPECT_NEAR(forward.x, 0, 1e-5);
    EXPECT_NEAR(forward.z, -1, 1e-5);
    // The template's house is switched on.
    EXPECT_TRUE(rig.find("Houses/Red")->activeSelf());
    EXPECT_FALSE(rig.find("Houses/Blue")->activeSelf());
}

// The extra characters depend on three things together: template 1, level number 1 and the variant
// switch. With the order "1,1," level 2 reads the second entry and gets template 1, yet the
// variant stays hidden.
TEST(LevelHandlerTest, LevelOneVariantPlacesItsExtraCharacters) {
    struct Case {
        const char* order;
        int level;
        bool variantOn;
        bool variantShown;
    };
    const Case cases[] = {
        {"1,2,", 1, true, true},
        {"1,2,", 1, false, false},
        // Template 1 played as level 2 is not level 1.
        {"1,1,", 2, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.variantOn ? ", variant on" : ""));
        LevelRig rig;
        Utilities::LevelNoVarient = c.order;
        Utilities::currentSelectedLevel = c.level;
        Utilities::showLevel1Varient = c.variantOn;
        showLevel(rig);
        engine::Object* pia = rig.find("Characters/Pia");
        EXPECT_EQ(pia->activeSelf(), c.variantShown);
        EXPECT_EQ(rig.level()->varientLevelObject->activeSelf(), c.variantShown);
        // Milo is placed in each of the cases, so the variant adds to the ordinary characters
        // rather than replacing them.
        EXPECT_TRUE(rig.find("Characters/Milo")->activeSelf());
        if (c.variantShown) {
            EXPECT_EQ(pia->transform().localPosition(), (engine::Vec3{3, 0, 0}));
        }
    }
}

TEST(LevelHandlerTest, TutorialHintShowsUntilTheTutorialIsCompleted) {
    for (bool completedBefore : {false, true}) {
        SCOPED_TRACE(completedBefore ? "completed before" : "first time");
        LevelRig rig;
        // Stored before the level is shown, because showing it is what decides on the hint.
        PreferenceHandler::setIsTutorialCompleted(completedBefore);
        showLevel(rig);
        EXPECT_EQ(rig.level()->tutorialObject->activeSelf(), !completedBefore);
        EXPECT_EQ(rig.hasDesignEvent("Gameplay:Level1:TutorialShow"), !completedBefore);
        // No time is run between this call and the checks: the event and the saved flag are set at
        // once, not with the delayed result. A tutorial that was completed before is not logged a
        // second time.
        rig.level()->LevelComplete();
        EXPECT_EQ(rig.hasDesignEvent("Gameplay:Level1:TutorialComplete"), !completedBefore);
        EXPECT_TRUE(PreferenceHandler::isTutorialCompleted());
    }
}

TEST(LevelHandlerTest, LossDoesNotCompleteTheTutorial) {
    LevelRig rig;
    showLevel(rig);
    rig.level()->LevelFailed();
    // Long enough for the loss to reach its result, so a tutorial completed along with the result
    // would be caught too.
    rig.run(1.1);
    EXPECT_FALSE(PreferenceHandler::isTutorialCompleted());
    EXPECT_FALSE(rig.hasDesignEvent("Gameplay:Level1:TutorialComplete"));
}

// The expected state of one moment: the loading spinner, the simulated advert and the game state.
struct Timeline {
    bool spinnerOn;
    bool advertShowing;
    GameState state;
};

// What the player sees at each moment after the outcome.
void expectAt(LevelRig& rig, double& clock, double at, const Timeline& want) {
    // `at` counts from the outcome and `clock` holds the last moment checked, so just the
    // difference is run: going from 0.95 to 1.05 runs 0.1 s, or 6 frames. With `at` 0 no frame
    // runs, and the check sees what the outcome call itself did. The moments used in this file are
    // multiples of 0.05 s, 3 frames each, so whole frames land on them.
    rig.run(at - clock);
    clock = at;
    SCOPED_TRACE("t + " + std::to_string(at));
    EXPECT_EQ(rig.find("HUD/AdLoading")->activeSelf(), want.spinnerOn);
    EXPECT_EQ(rig.sim->isShowing(), want.advertShowing);
    EXPECT_EQ(rig.state(), want.state);
}

// The checks sit 0.05 s either side of each change: the advert appears at about 1 s, the spinner
// goes at about 2.5 s and the result follows at about 3.5 s. The result does not wait for the
// advert to be closed, as the simulated advert is still showing at the end.
TEST(LevelHandlerTest, DueInterstitialPlaysBeforeTheResult) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        LevelRig rig(true);
        Utilities::ShowIadBeforeLevelCompAndFail = true;
        Utilities::Timer = 40;
        showLevel(rig);
        rig.run(1.5);  // the scene's own interstitial request has filled by now
        ASSERT_TRUE(rig.ads->IsInterstitialAdReady());
        const GameState result = win ? GameState::LEVEL_COMPLETE : GameState::LEVEL_FAILED;
        const GameState playing = GameState::MAINMENU;

        if (win)
            rig.level()->LevelComplete();
        else
            rig.level()->LevelFailed();
        double clock = 0;
        expectAt(rig, clock, 0, {true, false, playing});
        expectAt(rig, clock, 0.95, {true, false, playing});
        expectAt(rig, clock, 1.05, {true, true, playing});
        EXPECT_TRUE(rig.logHas("GT >> showIdone"));
        // Showing the advert sets the pacing clock back, and because the clock is paused it stays
        // at exactly 0.
        EXPECT_EQ(Utilities::Timer, 0);
        EXPECT_TRUE(HUD::_instance->adIntervalTimer->isTimerPaused);
        expectAt(rig, clock, 2.45, {true, true, playing});
        expectAt(rig, clock, 2.55, {false, true, playing});
        expectAt(rig, clock, 3.45, {false, true, playing});
        expectAt(rig, clock, 3.55, {false, true, result});
    }
}

TEST(LevelHandlerTest, LossDuringTheWinsAdvertDoesNotOvertakeTheWin) {
    LevelRig rig(true);
    Utilities::ShowIadBeforeLevelCompAndFail = true;
    Utilities::Timer = 40;
    showLevel(rig);
    rig.run(1.5);
    rig.level()->LevelComplete();
    // The advert has reset the pacing clock, so a loss now would skip straight to its result.
    rig.run(1.2);
    ASSERT_TRUE(rig.sim->isShowing());
    rig.level()->LevelFailed();
    // The win's result is due about 3.5 s after the win. With the 1.2 s already run this reaches
    // 5.2 s, which leaves time for a wrongly accepted loss to show up as well.
    rig.run(4);
    EXPECT_TRUE(rig.reached(GameState::LEVEL_COMPLETE));
    EXPECT_FALSE(rig.reached(GameState::LEVEL_FAILED));
}

// With the switch off, a clock of 40 brings no advert and the clock is not paused. With it on, a
// clock that starts at 10 has reached about 14.6 by the outcome, still too little for an advert,
// but it is paused all the same. Both reach the result after one second without a spinner.
TEST(LevelHandlerTest, WithoutADueInterstitialTheResultComesAfterOneSecond) {
    struct Case {
        bool beforeResult;
        float timer;
        bool pausesClock;
    };
    const Case cases[] = {
        {false, 40, false},  // the result popup offers the advert instead
        {true, 10, true},    // not due yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beforeResult ? "offered here, not due" : "offered by the popup");
        LevelRig rig(true);
        Utilities::ShowIadBeforeLevelCompAndFail = c.beforeResult;
        Utilities::Timer = c.timer;
        showLevel(rig);
        rig.run(1.5);
        rig.level()->LevelComplete();
        double clock = 0;
        expectAt(rig, clock, 0, {false, false, GameState::MAINMENU});
        EXPECT_EQ(HUD::_instance->adIntervalTimer->isTimerPaused, c.pausesClock);
        expectAt(rig, clock, 0.95, {false, false, GameState::MAINMENU});
        expectAt(rig, clock, 1.05, {false, false, GameState::LEVEL_COMPLETE});
    }
}

TEST(LevelHandlerTest, DisableHudHidesTheHudAfterItsDelay) {
    LevelRig rig;
    showLevel(rig);
    auto* group = rig.find("HUD")->addComponent<engine::CanvasGroup>();
    // DisableHud() works on the group the HUD holds, so the new group has to be handed to the HUD
    // before the call.
    HUD::_instance->_canvasGroup = group;
    rig.level()->DisableHud(0.5f);
    rig.run(0.4);
    EXPECT_EQ(group->alpha, 1);
    rig.run(0.2);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->interactable);
}

TEST(LevelHandlerTest, DisableDialoguesSilencesTheTeacher) {
    LevelRig rig;
    showLevel(rig);
    auto* chatter = rig.find("Characters/Teacher")->getComponent<TeacherDialogueHandler>();
    // Makes sure the component looked at here is the one that References hands out; otherwise the
    // last check could be about a different object.
    ASSERT_EQ(References::Instance->TeacherDialogueHandler.get(), chatter);
    rig.level()->DisableDialogues();
    EXPECT_FALSE(chatter->enabled());
}

}  // namespace
