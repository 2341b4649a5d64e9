/*
 * Turns the pause screen's button names into ways out of the pause. Resume steps back through
 * PopupBase, while Restart and Home offer an interstitial and then enter LOADING with a scene
 * path. The three branches each put the time scale back to 1, and an unknown name does no more
 * than play the click.
 */
#include "game/menus/PausePopup.h"

#include "game/ads/AdPacing.h"
#include "game/ads/AdmobAdManager.h"
#include "game/analytics/GAHandler.h"
#include "game/core/GameStateManager.h"
#include "game/core/Utilities.h"
#include "game/menus/ButtonClick.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

PH_COMPONENT(PausePopup) {
    t.inherit<PopupBase>();
    t.op("OnButtonPressed", &PausePopup::OnButtonPressed);
}

void PausePopup::onFirstFrame() {
    // Requested when the popup opens, so that Restart or Home may find an interstitial ready.
    if (AdmobAdManager::Instance) AdmobAdManager::Instance->LoadInterstitial();
}

void PausePopup::OnButtonPressed(const std::string& btnEvent) {
    ButtonClick::play();
    AdmobAdManager* ads = AdmobAdManager::Instance;
    if (btnEvent == "Resume") {
        if (ads) {
            ads->LoadInterstitial();
            ads->LoadBannerAd();
        }
        engine().time().setTimeScale(1);
        GAHandler::LogDesignEvent("Gameplay:Pause:ResumeTap");
        OnBackButtonPressed();
    } else if (btnEvent == "Restart") {
        showInterstitialIfReady();
        engine().time().setTimeScale(1);
        GAHandler::LogDesignEvent("Gameplay:Pause:RestartTap");
        leaveTo(Utilities::GAMEPLAY_SCENE_PATH);
    } else if (btnEvent == "Home") {
        showInterstitialIfReady();
        engine().time().setTimeScale(1);
        GAHandler::LogDesignEvent("Gameplay:Pause:HomeTap");
        leaveTo(Utilities::MAINMENU_SCENE_PATH);
    }
}

void PausePopup::leaveTo(const std::string& scenePath) {
    // Stored before the state changes, so the path is in place for whatever reacts to LOADING.
    Utilities::nextSceneToLoadPath = scenePath;
    if (GameStateManager::Instance) GameStateManager::Instance->ChangeGameState(GameState::LOADING);
}

void PausePopup::showInterstitialIfReady() {
    AdmobAdManager* ads = AdmobAdManager::Instance;
    if (AdPacing::interstitialReady(ads)) ads->ShowInterstitial();
}
