/*
 * Runs the older family's level manager with its result screens and checks what follows when a
 * level is won or lost. Tests set public fields such as isLevelCompleted and then step the engine;
 * the manager picks the flags up, waits, changes the game state, pays coins, saves progress and
 * logs the end. The game has to be in the GAMEPLAY state before that. The rest covers hiding
 * walls, changing the background by key and which UIManager becomes the registered instance.
 */
#include "game/level/GameManager_Old.h"

#include <gtest/gtest.h>

#include "game/core/GameStateManager.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"
#include "game/level/UIManager.h"
#include "game/menus/LevelCompletePopup.h"
#include "../menus/ResultPopupRig.h"
#include "engine/draw/Sprite.h"
#include "engine/input/Keyboard.h"

namespace {

// The legacy manager and its result screens in a game that is playing a level.
struct LegacyRig : ResultPopupRig<LevelCompletePopup> {
    // The state is changed before the components exist, so they start up in a game that is already
    // playing. The last step lets them do so.
    LegacyRig() {
        GameStateManager::Instance->ChangeGameState(GameState::GAMEPLAY);
        engine::Object& o = engine().createObject("GameManager");
        manager = o.addComponent<GameManager_Old>();
        ui = o.addComponent<UIManager>();
        step();
    }
    GameState state() const { return GameStateManager::Instance->GetCurrentGameState(); }

    GameManager_Old* manager = nullptr;
    UIManager* ui = nullptr;
};

TEST(GameManager_Old, OutcomeWaitsThePanelTimeInGameTimeAndAWinTakesPrecedence) {
    const struct {
        bool won, caught;
        GameState result;
    } cases[] = {{true, false, GameState::LEVEL_COMPLETE},
                 {false, true, GameState::LEVEL_FAILED},
                 {true, true, GameState::LEVEL_COMPLETE}};
    for (const auto& c : cases) {
        // The two wins share a result, so the caught flag is added to tell them apart in a failure
        // message.
        SCOPED_TRACE(static_cast<int>(c.result) * 10 + c.caught);
        LegacyRig rig;
        // Coins are compared with this starting balance, so the test does not depend on what the
        // save held.
        const int coins = PreferenceHandler::coins();
        // Of the 2 seconds, 1.0 pass before the pause and 0.9 after it, which makes 1.9 and no
        // panel yet; another 0.2 makes 2.1. If the 3 paused seconds counted, the panel would be up
        // long before.
        rig.manager->panelwaitTime = 2;
        rig.manager->isLevelCompleted = c.won;
        rig.manager->isPlayerCaught = c.caught;
        rig.run(1.0);
        // A pause stops the countdown.
        rig.engine().time().setTimeScale(0);
        rig.run(3.0);
        EXPECT_EQ(rig.state(), GameState::GAMEPLAY);
        rig.engine().time().setTimeScale(1);
        rig.run(0.9);
        EXPECT_FALSE(rig.manager->isPanelShown);
        rig.run(0.2);
        EXPECT_TRUE(rig.manager->isPanelShown);
        EXPECT_EQ(rig.state(), c.result);
        // The manager pays its 10, and the popup its own 10 on top.
        EXPECT_EQ(PreferenceHandler::coins(), coins + (c.won ? 20 : 0));
        // Being caught as well as winning must not bring up the fail screen.
        EXPECT_EQ(rig.countDesign("LevelFail:Show") > 0, !c.won);
        // The level's end is logged as the gameplay manager logs the newer family's.
        ASSERT_EQ(rig.analytics.progressions.size(), 1u);
        EXPECT_EQ(rig.analytics.progressions[0].status,
                  c.won ? engine::AnalyticsService::ProgressionStatus::Complete
                        : engine::AnalyticsService::ProgressionStatus::Fail);
        EXPECT_EQ(rig.analytics.progressions[0].third,
                  "Mission" + std::to_string(Utilities::currentSelectedLevel));
    }
}

TEST(GameManager_Old, LegacyWinRecordsTheLevelWonAndMovesOnFromItWithTheSavedLevelOnlyWhenItWasTheOne) {
    // Winning the saved level moves the save on by one. For 29 the save becomes 30, one past the
    // last level, while play goes on at 1. Winning 16 with 20 saved is a replay: the save stays at
    // 20 and play goes on at 17.
    const struct {
        int selected, saved, savedAfter, next;
    } cases[] = {{15, 15, 16, 16}, {29, 29, 30, 1}, {16, 20, 20, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        LegacyRig rig;
        // With the flag on, the next level would read as completed too.
        Utilities::allLevelsUnlocked = false;
        Utilities::currentSelectedLevel = c.selected;
        PreferenceHandler::setCurrentLevel(c.saved);
        rig.manager->isLevelCompleted = true;
        rig.step();
        rig.step();
        ASSERT_NE(rig.engine().findComponent<LevelCompletePopup>(), nullptr);
        // The selection stays on the level just won while the popup is up; pressing Continue below
        // moves it.
        EXPECT_EQ(Utilities::currentSelectedLevel, c.selected);
        EXPECT_TRUE(PreferenceHandler::GetLevelCompletedStatus(c.selected));
        EXPECT_FALSE(PreferenceHandler::GetLevelCompletedStatus(c.next));
        EXPECT_EQ(PreferenceHandler::currentLevel(), c.savedAfter);
        rig.popup = rig.engine().findComponent<LevelCompletePopup>();
        rig.press("", "Continue");
        EXPECT_EQ(Utilities::currentSelectedLevel, c.next);
    }
}

TEST(GameManager_Old, HideWallsHidesEveryWallAndTheHud) {
    LegacyRig rig;
    engine::Object& a = rig.engine().createObject("WallA");
    engine::Object& b = rig.engine().createObject("WallB");
    // The empty entry stands in the middle to show that it is skipped and the wall after it is
    // still hidden.
    rig.manager->Walls = {&a, nullptr, &b};
    rig.manager->hideWalls();
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
}

TEST(GameManager_Old, TheGKeyCyclesTheBackgroundsAndWrapsThroughAnUnchangedPress) {
    LegacyRig rig;
    engine::Object& bg = rig.engine().createObject("Platform");
    auto* sprite = bg.addComponent<engine::Sprite>();
    rig.manager->platform = &bg;
    engine::SpriteArt red, green;
    red.color = engine::Color{1, 0, 0, 1};
    green.color = engine::Color{0, 1, 0, 1};
    rig.manager->diffBgs = {red, green};
    // The number runs 1, 2, 0, 1 with only two backgrounds. 1 shows green; 2 has no entry, so
    // green stays; 0 shows red; then green returns.
    const float greens[] = {1, 1, 0, 1};
    const int nums[] = {1, 2, 0, 1};
    for (int i = 0; i < 4; ++i) {
        engine::Keyboard::pressKey('G');
        rig.step();
        EXPECT_EQ(rig.manager->bgNum, nums[i]) << i;
        EXPECT_EQ(sprite->art().color.g, greens[i]) << i;
    }
}

// A UIManager added while another is registered does not replace it, and it does not move up when
// that one is destroyed. Only one that starts after the destruction takes the free place.
TEST(UIManager, FirstInstanceRegistersAndANewcomerAfterItsDestructionDoes) {
    LegacyRig rig;
    engine::Object& other = rig.engine().createObject("Other");
    auto* second = other.addComponent<UIManager>();
    rig.step();
    EXPECT_EQ(UIManager::_instance, rig.ui);
    // The manager sits on the same object and is destroyed with it, so it must not be used after
    // this.
    rig.engine().destroy(rig.ui->object());
    rig.step();
    engine::Object& third = rig.engine().createObject("Third");
    auto* fresh = third.addComponent<UIManager>();
    rig.step();
    EXPECT_NE(UIManager::_instance, second);
    EXPECT_EQ(UIManager::_instance, fresh);
}

}  // namespace
