/*
 * Freezes the game behind a spinner while an advert loads, then ends the wait in one of three
 * ways: the advert arrives, the real-time limit runs out, or the component becomes inactive. All
 * three go through closeNow, which restores the time scale and forgets what was waited for. Only
 * one wait runs at a time, and the format flags decide which arrival may end it. A rewarded wait
 * can also carry a stored show, which runs only if the advert comes in time.
 */
#include "game/ads/AdSpinnerHandler.h"

#include "game/ads/AdmobAdManager.h"
#include "game/analytics/GAHandler.h"
#include "game/core/Utilities.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

PH_COMPONENT(AdSpinnerHandler) {
    t.field("spinnerObject", &AdSpinnerHandler::spinnerObject);
    t.op("ShowInterstitialAdSpinner", &AdSpinnerHandler::ShowInterstitialAdSpinner);
    t.op("ShowRewardedAdSpinner", &AdSpinnerHandler::ShowRewardedAdSpinner);
    t.op("OnIAdLoaded", &AdSpinnerHandler::OnIAdLoaded);
    t.op("OnRAdLoaded", &AdSpinnerHandler::OnRAdLoaded);
    t.op("DisableSpinner", &AdSpinnerHandler::startDisableSpinner);
    t.op("LogGAEvent", &AdSpinnerHandler::LogGAEvent);
}

void AdSpinnerHandler::ShowInterstitialAdSpinner() {
    show(Format::Interstitial);
}

void AdSpinnerHandler::ShowRewardedAdSpinner() {
    show(Format::Rewarded);
}

void AdSpinnerHandler::show(Format format) {
    if (isShowingSpinner) return;
    const bool interstitial = format == Format::Interstitial;
    engine().time().setTimeScale(0);
    LogGAEvent(interstitial ? "iAd:Spinner:Show" : "rAd:Spinner:Show");
    isShowingSpinner = true;
    (interstitial ? isIntertitialAd : isRewardedAd) = true;
    if (spinnerObject) spinnerObject->setActive(true);
    if (AdmobAdManager* ads = AdmobAdManager::Instance) {
        if (interstitial)
            ads->LoadInterstitial();
        else
            ads->LoadRewardedVideo();
    }
    // The limit is set whether or not a manager exists to load anything, so the freeze ends
    // without an answer too.
    startDisableSpinner(Utilities::SPINNER_AD_LOAD_WAIT);
}

void AdSpinnerHandler::OnIAdLoaded() {
    if (!isShowingSpinner || !isIntertitialAd) return;
    LogGAEvent("iAd:Spinner:Loaded");
    // The zero-delay close is done at once so the game resumes in this frame
    // and the pending timeout cannot close a second time.
    stopRoutine(pendingClose_);
    closeNow();
    if (AdmobAdManager::Instance) AdmobAdManager::Instance->ShowInterstitial();
}

void AdSpinnerHandler::OnRAdLoaded() {
    if (!isShowingSpinner || !isRewardedAd) return;
    LogGAEvent("rAd:Spinner:Loaded");
    stopRoutine(pendingClose_);
    // Taken out first because closeNow clears pendingShow_. The show itself runs after the close,
    // when the time scale is back to 1.
    auto show = std::move(pendingShow_);
    closeNow();
    if (show) show();
}

void AdSpinnerHandler::ShowRewardedWhenLoaded(engine::Component& owner,
                                              std::function<void()> reward,
                                              std::function<void()> displayed) {
    AdmobAdManager* ads = AdmobAdManager::Instance;
    if (!ads) return;
    if (ads->IsRewardedAdReady()) {
        ads->ShowRewardedVideo(owner, std::move(reward), std::move(displayed));
        return;
    }
    // A wait already under way keeps its stored show; this request is dropped instead of replacing
    // it.
    if (isShowingSpinner) return;
    pendingShow_ = [ref = engine::Ref<engine::Component>(&owner), reward = std::move(reward),
                    displayed = std::move(displayed)] {
        // Manager, owner and readiness are looked up again when the advert arrives, as each may
        // have changed during the wait.
        AdmobAdManager* m = AdmobAdManager::Instance;
        if (ref && m && m->IsRewardedAdReady()) m->ShowRewardedVideo(*ref, reward, displayed);
    };
    // Subscribed before the load is requested, so that its arrival is not missed.
    rewardedReady_ = ads->onRewardedAdReadyEvent.subscribe(
        [self = engine::Ref<AdSpinnerHandler>(this)] {
            if (self) self->OnRAdLoaded();
        });
    ShowRewardedAdSpinner();
}

void AdSpinnerHandler::startDisableSpinner(float delay) {
    stopRoutine(pendingClose_);
    pendingClose_ = startRoutine(DisableSpinner(delay));
}

engine::Routine AdSpinnerHandler::DisableSpinner(float delay) {
    // Real time: the game is frozen while the spinner waits.
    co_await engine::WaitRealSeconds{delay};
    closeNow();
}

// The close event is chosen by the format flags, so it must be logged before they are cleared.
// Dropping the stored show and the subscription means that an advert arriving after the time limit
// does not appear unasked.
void AdSpinnerHandler::closeNow() {
    isShowingSpinner = false;
    if (isIntertitialAd)
        LogGAEvent("iAd:Spinner:Close");
    else if (isRewardedAd)
        LogGAEvent("rAd:Spinner:Close");
    engine().time().setTimeScale(1);
    isRewardedAd = false;
    isIntertitialAd = false;
    pendingShow_ = nullptr;
    rewardedReady_.reset();
    if (spinnerObject) spinnerObject->setActive(false);
}

void AdSpinnerHandler::onBecameInactive() {
    // The closing routine ends with this component; without this the game
    // would stay frozen.
    if (isShowingSpinner) closeNow();
}

void AdSpinnerHandler::LogGAEvent(const std::string& log) {
    GAHandler::LogDesignEvent("Admob:" + log);
}
