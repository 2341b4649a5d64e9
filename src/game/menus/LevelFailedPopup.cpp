#include "game/menus/LevelFailedPopup.h"

#include <utility>

#include "game/ads/AdSpinnerHandler.h"
#include "game/ads/AdmobAdManager.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"

PH_COMPONENT(LevelFailedPopup) {
    t.inherit<ResultPopup>();
    t.field("rewardedButtons", &LevelFailedPopup::rewardedButtons);
    t.op("OnButtonPressed", &LevelFailedPopup::OnButtonPressed);
    t.op("OnRewardedAdDisplayed", &LevelFailedPopup::OnRewardedAdDisplayed);
    t.op("RewardUser", &LevelFailedPopup::RewardUser);
    t.op("OnRewardedAdDisplayedSkipLevel", &LevelFailedPopup::OnRewardedAdDisplayedSkipLevel);
    t.op("LevelSkipRewardUser", &LevelFailedPopup::LevelSkipRewardUser);
}

void LevelFailedPopup::onFirstFrame() {
    if (YieldToOpenCopy()) return;
    LogDesignEvent("LevelFail:Show");
    PlaySound(SoundClipName::LEVEL_FAILED);
    UpdateUI();
    onFrame();
}

void LevelFailedPopup::onFrame() {
    // A tap must do something: show the advert, or wait behind the spinner for one still
    // loading. With neither the buttons say so rather than take a tap that does nothing.
    AdmobAdManager* ads = AdmobAdManager::Instance;
    const bool ready = ads && ads->IsRewardedAdReady();
    const bool waitable = ads && ads->IsRewardedAdsRequestInProcess() &&
                          engine().findComponent<AdSpinnerHandler>() != nullptr;
    for (auto& button : rewardedButtons)
        if (button) button->interactable = ready || waitable;
    const double now = engine().time().realTime();
    if (ready || !ads || now < nextLoadAt_) return;
    nextLoadAt_ = now + kLoadRetrySeconds;
    ads->LoadRewardedVideo();
}

void LevelFailedPopup::OnButtonPressed(const std::string& btnEvent) {
    PlaySound(SoundClipName::BUTTON_CLICK);
    if (btnEvent == "Restart") {
        Leave("LevelFail:Retry", Utilities::GAMEPLAY_SCENE_PATH);
    } else if (btnEvent == "Home") {
        Leave("LevelFail:Home", Utilities::MAINMENU_SCENE_PATH);
    } else if (btnEvent == "Next") {
        // The level number stays: "Next" plays the same level again.
        Leave("", Utilities::GAMEPLAY_SCENE_PATH);
    } else if (btnEvent == "GetCoins") {
        // The reward callback comes first and the displayed callback second. Both have the same
        // type, so swapping them would still compile.
        OfferRewarded(
            "LevelFail:1000Coins:OnAdAvailable", "LevelFail:1000Coins:OnAdNotAvailable",
            [this] { RewardUser(); }, [this] { OnRewardedAdDisplayed(); });
    } else if (btnEvent == "SkipLevel") {
        LogDesignEvent("LevelFail:skipLevel:Click");
        OfferRewarded(
            "LevelFail:skipLevel:AdAvailable", "LevelFail:skipLevel:AdNotAvailable",
            [this] { LevelSkipRewardUser(); }, [this] { OnRewardedAdDisplayedSkipLevel(); });
    } else if (btnEvent == "IAP_Store") {
        OpenStore("LevelFail:Store:Tap");
    }
}

void LevelFailedPopup::OfferRewarded(const std::string& available, const std::string& notAvailable,
                                     std::function<void()> reward,
                                     std::function<void()> displayed) {
    AdmobAdManager* ads = AdmobAdManager::Instance;
    if (ads && ads->IsRewardedAdReady()) {
        LogDesignEvent(available);
        // The manager drops both callbacks if this popup is gone when the reward comes.
        ads->ShowRewardedVideo(*this, std::move(reward), std::move(displayed));
    } else {
        LogDesignEvent(notAvailable);
        // The spinner's wait asks for the advert; without one in the scene, only the load.
        if (AdSpinnerHandler* spinner = engine().findComponent<AdSpinnerHandler>())
            spinner->ShowRewardedWhenLoaded(*this, std::move(reward), std::move(displayed));
        else if (ads)
            ads->LoadRewardedVideo();
    }
}

void LevelFailedPopup::OnRewardedAdDisplayed() {
    // Set on display and not in RewardUser, so leaving skips the interstitial even when the advert
    // brought no reward.
    isRadShown = true;
    LogDesignEvent("LevelFail:1000Coins:OnAdDisplayed");
}

void LevelFailedPopup::RewardUser() {
    LogDesignEvent("LevelFail:1000Coins:OnAdDisplayed");
    LogDesignEvent("LevelFail:1000Coins:RewardUser");
    LogCoinsSource(kRewardCoins, Utilities::RewardedVid);
    Utilities::AddCoins(kRewardCoins);
    // Must follow AddCoins, because the counters read the saved balance: 250 coins should show as
    // 1250, not 250.
    RefreshCoinCounters();
}

void LevelFailedPopup::OnRewardedAdDisplayedSkipLevel() {
    isRadShown = true;
    LogDesignEvent("LevelFail:skipLevel:OnAdDisplayed");
}

void LevelFailedPopup::LevelSkipRewardUser() {
    // Paid for with an advert, so kept as a win keeps its level: saved at once, or the next
    // start would send the player back to the skipped level. It is not marked completed.
    PreferenceHandler::passLevel(Utilities::currentSelectedLevel);
    AdvanceLevel();
    LoadScene(Utilities::GAMEPLAY_SCENE_PATH);
}
