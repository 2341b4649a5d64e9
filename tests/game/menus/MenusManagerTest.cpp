/*
 * Checks how the menus manager opens, remembers and closes popups as the game state changes and
 * the back key is pressed. A test changes state through the state manager and steps a frame, then
 * compares the live popups with currentActivePopup, the one the manager remembers. Without saved
 * consent the back key does nothing on the main menu, so tests that need it there call giveConsent
 * first.
 */
#include "game/menus/MenusManager.h"

#include <gtest/gtest.h>

#include "PopupFlowRig.h"
#include "game/menus/GameQuitPopup.h"
#include "game/menus/PausePopup.h"
#include "game/menus/SettingsPopup.h"

using S = GameState;

namespace {

class MenusManagerTest : public ::testing::Test {
protected:
    // The rig leaves menus null when the template or its component cannot be loaded. A fatal
    // failure here keeps gtest from running a test body that would use it.
    void SetUp() override {
        ASSERT_NE(rig.menus, nullptr);
        ASSERT_EQ(MenusManager::Instance, rig.menus);
    }
    void play() {
        rig.states->ChangeGameState(S::GAMEPLAY);
        rig.step();
    }
    PopupFlowRig rig;
};

TEST_F(MenusManagerTest, RegistersOnceAndSurvivesSceneLoads) {
    auto& second = rig.engine().createObject("SecondMenus");
    // A second manager must not replace the first as Instance, or popups would be tracked in two
    // places.
    second.addComponent<MenusManager>();
    rig.step();
    EXPECT_EQ(MenusManager::Instance, rig.menus);

    rig.engine().loader().setRoot(PH_TEST_FIXTURES "/menus-data");
    // The load is asynchronous, so frames have to pass before the check means anything.
    rig.engine().loadSceneAsync("Scenes/MainMenu");
    rig.step();
    rig.step();
    EXPECT_EQ(MenusManager::Instance, rig.menus);
}

TEST_F(MenusManagerTest, BackKeyDuringPlayPausesThenResumes) {
    rig.giveConsent();
    play();
    // pressBack steps a frame itself, so the state and the popup can be checked straight away.
    rig.pressBack();
    EXPECT_EQ(rig.state(), S::PAUSED);
    ASSERT_EQ(rig.count<PausePopup>(), 1u);
    EXPECT_EQ(rig.menus->currentActivePopup.get(), rig.find<PausePopup>());

    rig.pressBack();
    EXPECT_EQ(rig.state(), S::GAMEPLAY);
    EXPECT_EQ(rig.count<PausePopup>(), 0u);
    EXPECT_FALSE(rig.menus->currentActivePopup);
}

TEST_F(MenusManagerTest, BackKeyClosesSettingsOpenedFromTheMainMenu) {
    rig.giveConsent();
    rig.states->ChangeGameState(S::SETTINGS);
    rig.step();
    ASSERT_EQ(rig.count<SettingsPopup>(), 1u);

    rig.pressBack();
    EXPECT_EQ(rig.state(), S::MAINMENU);
    EXPECT_EQ(rig.count<SettingsPopup>(), 0u);
    // Counting the base class shows that no popup of another kind was opened in its place.
    EXPECT_EQ(rig.count<PopupBase>(), 0u);
    EXPECT_FALSE(rig.menus->currentActivePopup);
}

// Before the consent step is saved the back key cannot leave the menu (the splash's form
// keeps it), but in a level it always pauses.
TEST_F(MenusManagerTest, BackKeyBeforeConsentWaitsOnTheMenuAndPausesALevel) {
    rig.pressBack();
    EXPECT_EQ(rig.state(), S::MAINMENU);
    EXPECT_EQ(rig.count<PopupBase>(), 0u);

    play();
    rig.pressBack();
    EXPECT_EQ(rig.state(), S::PAUSED);
}

TEST_F(MenusManagerTest, BackAtTheBottomOfTheStackAsksToQuitAndBackAgainStays) {
    rig.giveConsent();
    rig.pressBack();
    EXPECT_EQ(rig.state(), S::GAME_QUIT);
    ASSERT_EQ(rig.count<GameQuitPopup>(), 1u);
    rig.pressBack();
    EXPECT_EQ(rig.state(), S::MAINMENU);
    EXPECT_EQ(rig.count<GameQuitPopup>(), 0u);
}

TEST_F(MenusManagerTest, FirstNamedEntryForAStateWins) {
    // The entry without a name is passed over, the second is used and the third is never reached.
    // Naming the quit popup for PAUSED makes it plain which row was taken.
    rig.menus->menusData = {
        {S::PAUSED, ""}, {S::PAUSED, "GameQuitPopup"}, {S::PAUSED, "PausePopup"}};
    play();
    rig.states->ChangeGameState(S::PAUSED);
    rig.step();
    EXPECT_EQ(rig.count<GameQuitPopup>(), 1u);
    EXPECT_EQ(rig.count<PausePopup>(), 0u);

    // A state with no named entry opens nothing and keeps the remembered popup.
    PopupBase* open = rig.menus->currentActivePopup.get();
    rig.menus->menusData = {{S::SETTINGS, ""}};
    rig.states->ChangeGameState(S::SETTINGS);
    rig.step();
    EXPECT_EQ(rig.count<SettingsPopup>(), 0u);
    EXPECT_EQ(rig.menus->currentActivePopup.get(), open);
}

// Going back from a popup opened over another reopens the covered state's
// popup; that one must be the one the next back key closes.
TEST_F(MenusManagerTest, PopupReopenedByGoingBackStaysRemembered) {
    rig.giveConsent();
    play();
    // Builds the history GAMEPLAY, PAUSED, SETTINGS, so one step back lands on PAUSED and a second
    // on GAMEPLAY.
    rig.states->ChangeGameState(S::PAUSED);
    rig.states->ChangeGameState(S::SETTINGS);
    rig.step();
    rig.pressBack();
    EXPECT_EQ(rig.state(), S::PAUSED);
    ASSERT_TRUE(rig.menus->currentActivePopup);
    EXPECT_EQ(rig.menus->currentActivePopup->state, S::PAUSED);

    rig.states->ChangeGameState(S::SETTINGS);
    rig.step();
    // The same way back, this time by closing the popup directly and not with the key; both must
    // leave the reopened pause popup remembered.
    rig.menus->OnPopupClosed(true);
    rig.step();
    EXPECT_EQ(rig.state(), S::PAUSED);
    ASSERT_TRUE(rig.menus->currentActivePopup);
    EXPECT_EQ(rig.menus->currentActivePopup->state, S::PAUSED);

    // This works only if the remembered popup is the reopened one, since that is what the key
    // closes.
    rig.pressBack();
    EXPECT_EQ(rig.state(), S::GAMEPLAY);
}

TEST_F(MenusManagerTest, CallUpdateUIRefreshesTheHudAndSkipsWhatIsGone) {
    engine::Object* hudObject = rig.engine().instantiate("Prefabs/HUD");
    ASSERT_NE(hudObject, nullptr);
    rig.step();
    HUD* hud = hudObject->getComponent<HUD>();
    rig.menus->gameplayHud = hud;
    rig.states->ChangeGameState(S::SETTINGS);
    rig.step();
    // Destroyed without telling the manager, so CallUpdateUI below meets a remembered popup that
    // no longer exists.
    rig.engine().destroy(rig.menus->currentActivePopup->object());
    rig.step();

    // Written straight to the store because AddCoins refreshes the menus itself; this way only
    // CallUpdateUI can bring 42 to the label.
    engine::PreferenceStore::current()->setInt("Coins", 42);
    rig.menus->CallUpdateUI();
    EXPECT_EQ(hud->coinsTxt->text, "42");

    rig.engine().destroy(*hudObject);
    rig.step();
    rig.menus->CallUpdateUI();  // nothing left to refresh, nothing to trip over
    EXPECT_FALSE(rig.menus->gameplayHud);
}

}  // namespace
