/*
 * Opens the real main menu scene and checks its welcome popup, level badge, buttons, delayed
 * advert requests and its link to the menus manager. The welcome test keeps one rig through all
 * its openings because it depends on what earlier ones left behind; the table tests for levels and
 * buttons build a new rig for each row. Clicks go through scene paths, and results are read back
 * from labels, game state, static values in Utilities and recorded analytics.
 */
#include "game/menus/MainMenuHandler.h"

#include <gtest/gtest.h>

#include "MenuRig.h"
#include "game/menus/MenusManager.h"
#include "engine/ui/Text.h"

namespace {

const char* kPopup = "Canvas/WelcomePopup";

// A missing object or text component gives "<missing>", so a wrong path fails the comparison with
// a readable value and does not dereference null.
std::string label(MenuRig& rig, const std::string& path) {
    engine::Object* o = rig.find(path);
    auto* text = o ? o->getComponent<engine::Text>() : nullptr;
    return text ? text->text : "<missing>";
}

TEST(MainMenuWelcome, NeverOnTheFirstOpeningAfterInstallThenOncePerRun) {
    // newRun restarts the game on the same rig before the menu opens; shown is whether the popup
    // must then be visible.
    struct Opening {
        bool newRun;
        bool shown;
    };
    // The rows are one continuous history and their order matters. The third opening shows nothing
    // because the second already greeted in that run.
    const Opening openings[] = {
        {false, false},                // first opening after installation
        {false, true},                 // back in the menu later in the first run
        {false, false}, {true, true},  // the next run greets at once
        {false, false}, {true, true},
    };
    MenuRig rig;
    int n = 0;
    for (const Opening& o : openings) {
        SCOPED_TRACE("opening " + std::to_string(++n));
        if (o.newRun) rig.newRun();
        ASSERT_NE(rig.openMainMenu(), nullptr);
        EXPECT_EQ(rig.active(kPopup), o.shown);
        // The flag must read false after the very first opening too, although no popup is shown
        // then.
        EXPECT_FALSE(PreferenceHandler::GetIsGamePlayedFirstTime());
    }
}

TEST(MainMenuLevels, LabelsShowTheSavedLevelAndPlayStartsItWithinTheOrder) {
    struct Case {
        int saved;
        const char* current;
        const char* next;
        int played;
    };
    // A saved level from 1 to 29 is the one played; anything outside that starts level 1. The
    // badge still follows the save, so 30 shows "30" and "31" but plays 1. For the largest int,
    // adding one would overflow, hence the capped labels 999999 and 1000000.
    const Case cases[] = {
        {1, "1", "2", 1},    {7, "7", "8", 7}, {29, "29", "30", 29}, {30, "30", "31", 1},
        {42, "42", "43", 1},
        // A damaged save still starts a real level, and its labels never overflow.
        {0, "1", "2", 1}, {2147483647, "999999", "1000000", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("saved level " + std::to_string(c.saved));
        MenuRig rig;
        PreferenceHandler::setCurrentLevel(c.saved);
        ASSERT_NE(rig.openMainMenu(), nullptr);
        EXPECT_EQ(label(rig, "Canvas/LevelBadge/Current/Number"), c.current);
        EXPECT_EQ(label(rig, "Canvas/LevelBadge/Next/Number"), c.next);

        // Starts from a path the button would never choose, so finding MainGame afterwards proves
        // that this click set it.
        Utilities::nextSceneToLoadPath = "Scenes/Elsewhere";
        ASSERT_TRUE(rig.click("Canvas/BottomBar/PlayButton"));
        EXPECT_EQ(Utilities::currentSelectedLevel, c.played);
        EXPECT_EQ(Utilities::nextSceneToLoadPath, "Scenes/MainGame");
        EXPECT_EQ(rig.state(), GameState::LOADING);
        EXPECT_EQ(rig.countDesign("MainMenu:PlayButtonTap"), 1);
    }
}

TEST(MainMenuButtons, EachButtonLogsAndAsksForItsState) {
    struct Case {
        const char* button;  // a scene path, or a name handed straight to the handler
        // Null means that no design event at all may be logged, as for NoAdsButton, which opens
        // the store silently.
        const char* designEvent;
        GameState state;
    };
    const Case cases[] = {
        {"Canvas/TapToStart", "MainMenu:PlayButtonTap", GameState::LOADING},
        {"Canvas/BottomBar/LevelsButton", "MainMenu:LevelScreen:Tap", GameState::LEVEL_SELECTION},
        {"Canvas/BottomBar/CustomizationButton", "MainMenu:Customization:Tap",
         GameState::CUSTOMIZATION},
        {"Canvas/TopBar/SettingsButton", "MainMenu:Settings:Tap", GameState::SETTINGS},
        {"Canvas/BottomBar/StoreButton", "MainMenu:Store:Tap", GameState::IAP_STORE},
        {"Canvas/TopBar/NoAdsButton", nullptr, GameState::IAP_STORE},
        {"Shop", nullptr, GameState::MAINMENU},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        MenuRig rig;
        MainMenuHandler* menu = rig.openMainMenu();
        ASSERT_NE(menu, nullptr);
        const std::size_t before = rig.analytics.designEvents.size();
        // "Shop" matches no object in the scene, so it goes straight to the handler, where an
        // unknown name must change no state and log nothing.
        if (rig.find(c.button))
            ASSERT_TRUE(rig.click(c.button));
        else
            menu->OnButtonPressed(c.button);
        EXPECT_EQ(rig.state(), c.state);
        if (c.designEvent) {
            EXPECT_EQ(rig.countDesign(c.designEvent), 1);
        } else {
            EXPECT_EQ(rig.analytics.designEvents.size(), before);
        }
    }
}

TEST(MainMenuAdverts, AsksForEachAdvertShortlyAfterOpening) {
    MenuRig rig;
    MainMenuHandler* menu = rig.openMainMenu();
    ASSERT_NE(menu, nullptr);
    AdmobAdManager& ads = *rig.ads.manager;
    struct Check {
        double at;
        bool interstitial, banner, rewarded;  // still waiting to ask
    };
    // The times sit on either side of each request: the interstitial is asked for between 0.65 and
    // 0.75 after opening, the banner by 1.05 and the rewarded advert by 1.55.
    const Check checks[] = {{0.65, true, true, true},
                            {0.75, false, true, true},
                            {1.05, false, false, true},
                            {1.55, false, false, false}};
    const double opened = rig.engine().time().time();
    for (const Check& c : checks) {
        // Runs only the time still left until the check, counted from opening: about 0.1 for the
        // second row, not another 0.75.
        rig.run(opened + c.at - rig.engine().time().time());
        SCOPED_TRACE(c.at);
        EXPECT_EQ(menu->isInvoking<&MainMenuHandler::LoadInterstitial>(), c.interstitial);
        EXPECT_EQ(menu->isInvoking<&MainMenuHandler::LoadBanner>(), c.banner);
        EXPECT_EQ(menu->isInvoking<&MainMenuHandler::LoadRewarded>(), c.rewarded);
    }
    // The interstitial may have finished loading by now, so either state proves it was asked for.
    EXPECT_TRUE(ads.IsIadAdsRequestInProcess() || ads.IsInterstitialAdReady());
    EXPECT_TRUE(ads.bannerSlot().view);
}

TEST(MainMenuRegistration, TheMenusManagerRefreshesTheMenuWhileItIsOpen) {
    MenuRig rig;
    MainMenuHandler* menu = rig.openMainMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(MenusManager::Instance);
    EXPECT_EQ(MenusManager::Instance->mainMenu.get(), menu);
    Utilities::AddCoins(40);
    // No step comes between adding the coins and reading the label, so the refresh has to happen
    // within AddCoins itself.
    EXPECT_EQ(label(rig, "Canvas/TopBar/CoinCounter/Amount"), "40");

    // Loading another scene removes the menu while the manager lives on, so its reference must
    // turn empty and not point at a destroyed object.
    ASSERT_TRUE(rig.engine().loadSceneNow("Scenes/Services"));
    rig.step();
    EXPECT_FALSE(MenusManager::Instance->mainMenu);
}

}  // namespace
