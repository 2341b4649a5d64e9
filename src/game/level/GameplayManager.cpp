/*
 * Handles what surrounds a level: the start event, camera fitting, ad requests and the reaction to
 * its end. OnLevelComplete and OnLevelFailed share isLevelEnd, so the first report decides and
 * later ones are ignored. The accepted report schedules a delayed call that logs the result,
 * changes the game state and hides the banner. Manager singletons are checked before use, so a
 * scene lacking the ads, HUD or state manager still runs.
 */
#include "game/level/GameplayManager.h"

#include <string>

#include "game/ads/AdIntervalTimer.h"
#include "game/ads/AdmobAdManager.h"
#include "game/analytics/GAHandler.h"
#include "game/analytics/ProgressionStatus.h"
#include "game/core/GameStateManager.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"
#include "game/level/References.h"
#include "game/menus/HUD.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/device/Screen.h"

PH_COMPONENT(GameplayManager) {
    t.field("isLevelEnd", &GameplayManager::isLevelEnd);
    t.field("isCameraChanged", &GameplayManager::isCameraChanged);
    t.field("isBannerShown", &GameplayManager::isBannerShown);
    t.op("OnLevelComplete", &GameplayManager::OnLevelComplete);
    t.op("OnLevelFailed", &GameplayManager::OnLevelFailed);
    t.op("EnvironmentHanderler", &GameplayManager::EnvironmentHanderler);
    t.op("ShowLevelEndCamera", &GameplayManager::ShowLevelEndCamera);
    t.op("ShowBannerAd", &GameplayManager::ShowBannerAd);
    t.op("LoadIadWithDelay", &GameplayManager::LoadIadWithDelay);
    t.op("CallLevelComplete", &GameplayManager::CallLevelComplete);
    t.op("CallLevelFail", &GameplayManager::CallLevelFail);
    t.op("LoadIad", &GameplayManager::LoadIad);
}

namespace {

// The level number is appended directly to the phase text, so a phase of "P" and level 7 would be
// logged as "P7".
void logProgression(ProgressionStatus status) {
    GAHandler::LogProgressionEvent(
        status, Utilities::World, Utilities::Point,
        Utilities::Phase + std::to_string(Utilities::currentSelectedLevel), 0);
}

void changeState(GameState state) {
    if (GameStateManager::Instance) GameStateManager::Instance->ChangeGameState(state);
}

void hideBanner() {
    if (AdmobAdManager::Instance) AdmobAdManager::Instance->HideBanner();
}

}  // namespace

void GameplayManager::onFirstFrame() {
    logProgression(ProgressionStatus::Start);
    if (HUD::_instance && HUD::_instance->adIntervalTimer)
        HUD::_instance->adIntervalTimer->StartADTimer();
    FitCameraToScreen();
    // The routine waits before its first request, so the rest of this function finishes without
    // being held up by ads.
    startRoutine(RequestAds());
    if (!subscription_) {
        // The callback holds a Ref and tests it rather than using a bare this, so an event
        // arriving after the component is gone does nothing. The handle in subscription_ keeps a
        // second subscription from being made and is released in onBecameInactive.
        subscription_ = GameStateManager::OnGameStateChangedEvent.subscribe(
            [self = engine::Ref<GameplayManager>(this)](GameState state) {
                if (self) self->OnGameStateChanged(state);
            });
    }
}

void GameplayManager::onBecameInactive() {
    subscription_.reset();
}

void GameplayManager::OnGameStateChanged(GameState) {}

void GameplayManager::FitCameraToScreen() {
    if (!References::Instance || !References::Instance->mainCamera) return;
    // Both sides are converted before dividing: 1920 by 1080 gives about 1.78, where integer
    // division would give 1.
    const float ratio =
        static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
    // Less tall screens keep the size and position the camera already has.
    if (ratio < kTallScreenRatio) return;
    engine::Camera& camera = *References::Instance->mainCamera;
    camera.orthographicSize = kTallOrthographicSize;
    engine::Transform& t = camera.transform();
    // x and y are replaced, but z is carried over so the camera keeps its depth.
    t.setPosition({0, kTallCameraY, t.position().z});
}

engine::Routine GameplayManager::RequestAds() {
    co_await engine::WaitRealSeconds{2};
    // The instance is looked up anew after each wait, since the manager may have appeared or gone
    // in the meantime.
    if (AdmobAdManager* ads = AdmobAdManager::Instance) {
        // These checks only choose which event to log, and log nothing when an ad is ready. They
        // come before LoadInterstitial so that the events describe the state ahead of this
        // request; the load is called in every case.
        if (ads->IsIadAdsRequestInProcess())
            GAHandler::LogDesignEvent("Gameplay:iAd:RequestAlreadySent");
        else if (!ads->IsInterstitialAdReady())
            GAHandler::LogDesignEvent("Gameplay:iAd:RequestAtStart");
        if (ads->IsSecIadAdsRequestInProcess())
            GAHandler::LogDesignEvent("Gameplay:iAdSec:RequestAlreadySent");
        else if (!ads->IsSecInterstitialAdReady())
            GAHandler::LogDesignEvent("Gameplay:iAdSec:RequestAtStart");
        ads->LoadInterstitial();
    }
    co_await engine::WaitRealSeconds{1};
    if (AdmobAdManager* ads = AdmobAdManager::Instance) {
        if (ads->IsRewardedAdsRequestInProcess())
            GAHandler::LogDesignEvent("Gameplay:rAd:RequestAlreadySent");
        else if (!ads->IsRewardedAdReady())
            GAHandler::LogDesignEvent("Gameplay:rAd:RequestAtStart");
        ads->LoadRewardedVideo();
    }
    // The banner comes last, after both waits, about three seconds into the level.
    ShowBannerAd();
}

void GameplayManager::OnLevelComplete() {
    if (isLevelEnd) return;
    isLevelEnd = true;
    // Progress is recorded at once instead of in the delayed call, so it does not depend on the
    // scene lasting until then.
    PreferenceHandler::passLevel(Utilities::currentSelectedLevel);
    invoke<&GameplayManager::CallLevelComplete>(1);
}

// The argument is ignored. Unlike a win, a failure records no progress; it only schedules
// CallLevelFail.
void GameplayManager::OnLevelFailed(bool) {
    if (isLevelEnd) return;
    isLevelEnd = true;
    invoke<&GameplayManager::CallLevelFail>(1);
}

void GameplayManager::CallLevelComplete() {
    logProgression(ProgressionStatus::Complete);
    changeState(GameState::LEVEL_COMPLETE);
    hideBanner();
}

void GameplayManager::CallLevelFail() {
    logProgression(ProgressionStatus::Fail);
    changeState(GameState::LEVEL_FAILED);
    hideBanner();
}

// Everything is switched off before the chosen entry is switched on, so at most one index ends up
// selected. An index of -1, or one equal to the list's size, leaves them all off. The sign is
// tested before the cast, which would turn a negative index into a huge one.
void GameplayManager::EnvironmentHanderler(int Index) {
    if (!References::Instance) return;
    auto& environments = References::Instance->Environments;
    for (auto& e : environments)
        if (e) e->setActive(false);
    if (Index >= 0 && static_cast<std::size_t>(Index) < environments.size())
        if (auto& chosen = environments[static_cast<std::size_t>(Index)]) chosen->setActive(true);
}

void GameplayManager::ShowLevelEndCamera() {
    if (References::Instance && References::Instance->hudHandler)
        References::Instance->hudHandler->disableHUD();
}

void GameplayManager::ShowBannerAd() {
    // Set even when there is no ad manager, so it tells that a banner was asked for, not that one
    // is visible.
    isBannerShown = true;
    if (AdmobAdManager::Instance) AdmobAdManager::Instance->ShowBanner();
}

void GameplayManager::LoadIadWithDelay(float delay) {
    invoke<&GameplayManager::LoadIad>(delay);
}

// Takes no arguments so that LoadIadWithDelay can schedule it through invoke.
void GameplayManager::LoadIad() {
    if (AdmobAdManager::Instance) AdmobAdManager::Instance->LoadInterstitial();
}
