/*
 * Drives the level selection popup through a simulated main menu and checks what each level tile
 * shows and what a press does. The fixture stores a saved level, opens the popup from the bottom
 * bar and steps two frames so that the tiles exist and are styled. The tests then read widgets by
 * path or press them through the rig, and judge the result by the game state and the static
 * Utilities fields. Those statics and the saved preferences are shared, so tests that loop over
 * cases begin a new run before opening the map again.
 */
#include "game/menus/LevelButtonHandler.h"

#include <gtest/gtest.h>

#include "MenuRig.h"
#include "game/menus/LevelSelectionPopup.h"
#include "engine/ui/Button.h"

namespace {

// Scene paths are resolved by name, so renaming an object in the popup breaks these lookups before
// any look is checked.
const char* kGrid = "LevelSelectionPopup/Levels";
const char* kBonus = "LevelSelectionPopup/BonusLevel";

// The level map opened from the main menu with a given saved level.
class LevelMap : public ::testing::Test {
protected:
    // The saved level has to be stored before the popup opens, because the tiles are judged
    // against it. The function returns void because the ASSERT macros leave with a bare return.
    void open(int savedLevel) {
        PreferenceHandler::setCurrentLevel(savedLevel);
        ASSERT_NE(rig.openMainMenu(), nullptr);
        ASSERT_TRUE(rig.click("Canvas/BottomBar/LevelsButton"));
        rig.step();  // the popup makes its buttons
        rig.step();  // and they take their looks
        ASSERT_TRUE(rig.find("LevelSelectionPopup"));
    }
    // Gives null both when the tile is absent and when it has no handler, so callers assert on the
    // result before using it.
    LevelButtonHandler* button(int levelNo) {
        engine::Object* o = rig.find(std::string(kGrid) + "/Level" + std::to_string(levelNo));
        return o ? o->getComponent<LevelButtonHandler>() : nullptr;
    }

    MenuRig rig;
};

enum class Look { completed, current, locked };

// Checks one tile against the whole set of parts that make up a look, so a part left over from
// another look also fails. The trace names the level, since the same expectations run for 29
// tiles.
void expectLook(LevelButtonHandler& b, Look look) {
    SCOPED_TRACE("level " + std::to_string(b.levelNo));
    const engine::SpriteArt& art = look == Look::completed ? b.unlockedSprite
                                   : look == Look::current ? b.currentSprite
                                                           : b.lockedSprite;
    EXPECT_EQ(b.iconImage->color.toHex(), art.color.toHex());
    EXPECT_EQ(b.levelNoTxt->object().activeSelf(), look == Look::current);
    // The number is compared for each look, even where the label is hidden.
    EXPECT_EQ(b.levelNoTxt->text, std::to_string(b.levelNo));
    // Only a level played to its end shows the tick and a star.
    EXPECT_EQ(b.tick->activeSelf(), look == Look::completed);
    EXPECT_EQ(b.spinner->activeSelf(), look == Look::current);
    EXPECT_EQ(b.GreenStar->activeSelf(), look == Look::completed);
    EXPECT_FALSE(b.OrangeStars->activeSelf());
    EXPECT_EQ(b.object().getComponent<engine::Button>()->isInteractable(), look != Look::locked);
    // The padlock is dereferenced on the next line, so a missing one has to stop the function
    // here.
    ASSERT_TRUE(b.lockMark);
    EXPECT_EQ(b.lockMark->activeSelf(), look == Look::locked);
}

TEST_F(LevelMap, ButtonsShowCompletedCurrentAndLockedAgainstTheSavedLevel) {
    struct Case {
        int saved;
        int completedBelow;  // levels below this are completed
        int current;         // 0: none
    };
    // With 5 saved, levels 1 to 4 are completed, 5 is current and 6 to 29 are locked. From 30 on,
    // all 29 tiles are completed and none is current; 0 can stand for none because tile numbers
    // start at 1.
    const Case cases[] = {{1, 1, 1}, {5, 5, 5}, {29, 29, 29}, {30, 30, 0}, {57, 57, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("saved level " + std::to_string(c.saved));
        rig.newRun();
        open(c.saved);
        // Level 1 is placed by hand; the popup makes 2 to 29 behind it.
        const auto children = rig.find(kGrid)->children();
        ASSERT_EQ(children.size(), 29u);
        for (int n = 1; n <= 29; ++n) {
            // Children must be in level order: index 0 is Level1 and index 28 is Level29.
            ASSERT_EQ(children[n - 1]->name(), "Level" + std::to_string(n));
            LevelButtonHandler* b = button(n);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->levelNo, n);
            expectLook(*b, n < c.completedBelow ? Look::completed
                           : n == c.current     ? Look::current
                                                : Look::locked);
        }
    }
}

TEST_F(LevelMap, TheBonusButtonOpensOnceItsLevelIsPassed) {
    // The button leads to level 10, so 10 and 11 are the two sides of the border: reaching level
    // 10 is not enough, the saved level must be past it.
    const std::pair<int, bool> cases[] = {{1, false}, {10, false}, {11, true}, {30, true}};
    for (auto [saved, pressable] : cases) {
        SCOPED_TRACE("saved level " + std::to_string(saved));
        rig.newRun();
        open(saved);
        auto* bonus = rig.find(kBonus)->getComponent<engine::Button>();
        EXPECT_EQ(bonus->isInteractable(), pressable);
        EXPECT_EQ(rig.click(kBonus), pressable);
        // A refused press must leave the player on the map, so the state is checked in both cases.
        EXPECT_EQ(rig.state(), pressable ? GameState::LOADING : GameState::LEVEL_SELECTION);
        if (pressable) {
            EXPECT_EQ(Utilities::currentSelectedLevel, 10);
        }
    }
}

TEST_F(LevelMap, PressingAButtonStartsItsLevelThroughLoading) {
    struct Case {
        const char* path;
        int level;
        const char* designEvent;  // made buttons name the template's levelToLoad
    };
    const Case cases[] = {
        {"LevelSelectionPopup/Levels/Level1", 1, "MainMenu:LevelScreen:Level1Tap"},
        {"LevelSelectionPopup/Levels/Level3", 3, "MainMenu:LevelScreen:Level0Tap"},
        {"LevelSelectionPopup/Levels/Level5", 5, "MainMenu:LevelScreen:Level0Tap"},
        {kBonus, 10, "MainMenu:LevelScreen:Level10Tap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        rig.newRun();
        // With 12 saved, levels 1, 3, 5 and 10 are all passed, so each button in the table can be
        // pressed.
        open(12);
        // Starts from a different path, so the later check proves that the press itself wrote the
        // scene.
        Utilities::nextSceneToLoadPath = "Scenes/Elsewhere";
        ASSERT_TRUE(rig.click(c.path));
        EXPECT_EQ(Utilities::currentSelectedLevel, c.level);
        EXPECT_EQ(Utilities::nextSceneToLoadPath, "Scenes/MainGame");
        EXPECT_EQ(rig.state(), GameState::LOADING);
        EXPECT_EQ(rig.countDesign(c.designEvent), 1);
    }
}

TEST_F(LevelMap, ALockedButtonCannotBePressed) {
    open(5);
    // Remembered so the test can show that the refused press did not select level 6.
    const int before = Utilities::currentSelectedLevel;
    EXPECT_FALSE(rig.click("LevelSelectionPopup/Levels/Level6"));
    EXPECT_EQ(Utilities::currentSelectedLevel, before);
    EXPECT_EQ(rig.state(), GameState::LEVEL_SELECTION);
}

TEST_F(LevelMap, TappingALockedLevelsPadlockSaysWhenItOpensAndStartsNothing) {
    open(5);
    auto* popup = rig.find("LevelSelectionPopup")->getComponent<LevelSelectionPopup>();
    ASSERT_TRUE(popup->lockedNotice);
    EXPECT_FALSE(popup->lockedNotice->object().activeSelf());
    const int before = Utilities::currentSelectedLevel;
    // The padlock is pressed as its own object under the tile, which is why this click succeeds
    // although the tile's button is locked.
    ASSERT_TRUE(rig.click("LevelSelectionPopup/Levels/Level9/Lock"));
    EXPECT_TRUE(popup->lockedNotice->object().activeSelf());
    EXPECT_EQ(popup->lockedNotice->text, "Level 9 opens after you finish level 8");
    EXPECT_EQ(Utilities::currentSelectedLevel, before);
    EXPECT_EQ(rig.state(), GameState::LEVEL_SELECTION);
    // A second tap on another tile says that one and keeps the notice up for its own while.
    const int frames = static_cast<int>(popup->lockedNoticeSeconds * 60);
    for (int i = 0; i < frames / 2; ++i) rig.step();
    ASSERT_TRUE(rig.click("LevelSelectionPopup/Levels/Level6/Lock"));
    EXPECT_EQ(popup->lockedNotice->text, "Level 6 opens after you finish level 5");
    for (int i = 0; i < frames - 5; ++i) rig.step();
    EXPECT_TRUE(popup->lockedNotice->object().activeSelf());
    for (int i = 0; i < 10; ++i) rig.step();
    EXPECT_FALSE(popup->lockedNotice->object().activeSelf());
    // The current level has no padlock to tap.
    EXPECT_FALSE(rig.click("LevelSelectionPopup/Levels/Level5/Lock"));
}

TEST_F(LevelMap, ShowsTheCoinsAndClosesBackToTheMenu) {
    // Coins are added before opening, so the popup has the balance to show from the start.
    Utilities::AddCoins(1234);
    open(3);
    auto* popup = rig.find("LevelSelectionPopup")->getComponent<LevelSelectionPopup>();
    EXPECT_EQ(popup->coinsTxt->text, "1234");
    popup->OnButtonClick("IAP_Store");
    EXPECT_EQ(rig.state(), GameState::LEVEL_SELECTION);
    ASSERT_TRUE(rig.click("LevelSelectionPopup/Close"));
    // The popup is looked for only after one more frame, which gives the close time to take
    // effect.
    rig.step();
    EXPECT_FALSE(rig.find("LevelSelectionPopup"));
    EXPECT_EQ(rig.state(), GameState::MAINMENU);
}

}  // namespace
