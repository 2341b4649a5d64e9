/*
 * Runs the main menu scene. On its first frame it registers itself with MenusManager, picks the
 * level that Play will start, decides on the greeting, fills the labels and schedules three advert
 * loads. After that it only reacts: button names are looked up in a table that yields an event and
 * a game state, and UpdateUI reads the saved values again whenever it is called. Values the next
 * screen needs are put into shared statics before the state changes.
 */
#include "game/menus/MainMenuHandler.h"

#include "game/ads/AdmobAdManager.h"
#include "game/analytics/GAHandler.h"
#include "game/core/GameStateManager.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"
#include "game/menus/ButtonClick.h"
#include "game/menus/MenusManager.h"
#include "game/menus/StorePopup.h"
#include "game/store/InAppStore.h"
#include "engine/core/Registry.h"

PH_COMPONENT(MainMenuHandler) {
    t.field("coinsTxt", &MainMenuHandler::coinsTxt);
    t.field("currentLevelTxt", &MainMenuHandler::currentLevelTxt);
    t.field("nextLevelTxt", &MainMenuHandler::nextLevelTxt);
    t.field("levelProgressFiller", &MainMenuHandler::levelProgressFiller);
    t.field("isBannerShown", &MainMenuHandler::isBannerShown);
    t.field("WelcomePopup", &MainMenuHandler::WelcomePopup);
    t.field("isRadShown", &MainMenuHandler::isRadShown);
    t.op("OnButtonPressed", &MainMenuHandler::OnButtonPressed);
    t.op("UpdateUI", &MainMenuHandler::UpdateUI);
    t.op("LoadInterstitial", &MainMenuHandler::LoadInterstitial);
    t.op("LoadBanner", &MainMenuHandler::LoadBanner);
    t.op("LoadRewarded", &MainMenuHandler::LoadRewarded);
}

void MainMenuHandler::onFirstFrame() {
    if (MenusManager::Instance) MenusManager::Instance->mainMenu = this;

    const int saved = PreferenceHandler::currentLevel();
    // Past the last level the order starts again; a saved level below 1 can
    // only be a damaged save, and there is no such level to load.
    const bool outOfRange = saved > Utilities::TOTAL_LEVELS || saved < 1;
    // Only the selection falls back to 1; the saved level itself is not rewritten, and UpdateUI
    // shows it as saved.
    Utilities::currentSelectedLevel = outOfRange ? 1 : saved;

    // The very first opening after installation greets nobody and leaves the
    // run's greeting for the next opening.
    if (PreferenceHandler::GetIsGamePlayedFirstTime()) {
        PreferenceHandler::SetIsGamePlayedFirstTime(true);
    } else if (Utilities::NewSession) {
        // The flag is shared, so clearing it keeps a later opening of the menu in the same run
        // from greeting again.
        Utilities::NewSession = false;
        if (WelcomePopup) WelcomePopup->setActive(true);
    }

    UpdateUI();

    // The loads are spread over the first second and a half. Each target looks up the advert
    // manager when it fires, so a manager missing now may still be found then.
    invoke<&MainMenuHandler::LoadInterstitial>(0.7f);
    invoke<&MainMenuHandler::LoadBanner>(1.0f);
    invoke<&MainMenuHandler::LoadRewarded>(1.5f);
}

void MainMenuHandler::onBecameInactive() {
    // The comparison matters when another menu has registered since: its entry must not be cleared
    // by the old one.
    if (MenusManager::Instance && MenusManager::Instance->mainMenu == this)
        MenusManager::Instance->mainMenu.reset();
}

void MainMenuHandler::UpdateUI() {
    const int saved = PreferenceHandler::currentLevel();
    if (coinsTxt) coinsTxt->SetText(std::to_string(PreferenceHandler::coins()));
    if (currentLevelTxt) currentLevelTxt->SetText(std::to_string(saved));
    if (nextLevelTxt) nextLevelTxt->SetText(std::to_string(saved + 1));
}

void MainMenuHandler::OnButtonPressed(const std::string& btnEvent) {
    ButtonClick::play();
    struct Entry {
        const char* button;
        const char* designEvent;
        GameState state;
    };
    // Names must match btnEvent exactly, including case. A name without a row plays the click and
    // does nothing else.
    static constexpr Entry table[] = {
        {"Play", "MainMenu:PlayButtonTap", GameState::LOADING},
        {"LevelScreen", "MainMenu:LevelScreen:Tap", GameState::LEVEL_SELECTION},
        {"Customization", "MainMenu:Customization:Tap", GameState::CUSTOMIZATION},
        {"Settings", "MainMenu:Settings:Tap", GameState::SETTINGS},
        {"IAP_Store", "MainMenu:Store:Tap", GameState::IAP_STORE},
        // The store, pointing at "No ads"; the button has never had an event of its own.
        {"RemoveAds", "", GameState::IAP_STORE},
    };
    for (const Entry& e : table) {
        if (btnEvent != e.button) continue;
        if (*e.designEvent) GAHandler::LogDesignEvent(e.designEvent);
        // Set before the state change below, so that it is in place when the store opens.
        if (btnEvent == "RemoveAds") StorePopup::openAt = InAppStore::kNoAds;
        // Only "Play" has this state. The path must be ready before LOADING, since LoadingPopup
        // loads it; the level is the one chosen in onFirstFrame unless something has changed
        // currentSelectedLevel since.
        if (e.state == GameState::LOADING)
            Utilities::nextSceneToLoadPath = Utilities::GAMEPLAY_SCENE_PATH;
        if (GameStateManager::Instance) GameStateManager::Instance->ChangeGameState(e.state);
        return;
    }
}

void MainMenuHandler::LoadInterstitial() {
    if (AdmobAdManager::Instance) AdmobAdManager::Instance->LoadInterstitial();
}

void MainMenuHandler::LoadBanner() {
    if (AdmobAdManager::Instance) AdmobAdManager::Instance->LoadBannerAd();
}

void MainMenuHandler::LoadRewarded() {
    if (AdmobAdManager::Instance) AdmobAdManager::Instance->LoadRewardedVideo();
}
