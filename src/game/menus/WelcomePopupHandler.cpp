/*
 * Offers the welcome gift through Continue, and through the doubling button as well when a
 * rewarded advert is ready. Each activation raises showing_, and both ways of paying go through
 * takeReward, which lets one payment through for each showing. A payment adds the coins, redraws
 * the menus and logs the resource event. ClosePopup hides the popup and brings back the teacher
 * and the start prompt that onBecameActive hid.
 */
#include "game/menus/WelcomePopupHandler.h"

#include "game/ads/AdmobAdManager.h"
#include "game/analytics/GAHandler.h"
#include "game/analytics/ResourceFlowType.h"
#include "game/core/Utilities.h"
#include "game/menus/MainMenuHandler.h"
#include "game/menus/MenusManager.h"
#include "engine/core/Registry.h"

PH_COMPONENT(WelcomePopupHandler) {
    t.field("continueBtn", &WelcomePopupHandler::continueBtn);
    t.field("overlayBG", &WelcomePopupHandler::overlayBG);
    t.field("teacher", &WelcomePopupHandler::teacher);
    t.field("tapToStart", &WelcomePopupHandler::tapToStart);
    t.field("RewardButton", &WelcomePopupHandler::RewardButton);
    t.op("ContinuePressed", &WelcomePopupHandler::ContinuePressed);
    t.op("OnDoubleRewardPressed", &WelcomePopupHandler::OnDoubleRewardPressed);
    t.op("EnableContinueBtn", &WelcomePopupHandler::EnableContinueBtn);
}

namespace {

void setActive(const engine::Ref<engine::Object>& object, bool active) {
    if (object) object->setActive(active);
}

bool rewardedReady() {
    return AdmobAdManager::Instance && AdmobAdManager::Instance->IsRewardedAdReady();
}

}  // namespace

void WelcomePopupHandler::onBecameActive() {
    // Raised before anything can pay, so the first showing is 1 and cannot match the initial
    // paidShowing_ of 0.
    ++showing_;
    setActive(tapToStart, false);
    setActive(teacher, false);
    setActive(overlayBG, true);
    GAHandler::LogDesignEvent("MainMenu:WelcomePopup:Show");
    if (!rewardedReady()) {
        setActive(continueBtn, true);
        return;
    }
    GAHandler::LogDesignEvent("MainMenu:WelcomePopup:2xRewardShow");
    setActive(RewardButton, true);
    // With an advert on offer, Continue appears two seconds after the doubling button; without one
    // it appears at once, above.
    invoke<&WelcomePopupHandler::EnableContinueBtn>(2.0f);
}

void WelcomePopupHandler::EnableContinueBtn() {
    setActive(continueBtn, true);
}

// Say the popup is on showing 3 and an advert was started from it. If Continue pays first,
// paidShowing_ becomes 3 and the advert's callback with 3 is refused. If the popup has since
// reopened as showing 4, the callback is refused because 3 is no longer current.
bool WelcomePopupHandler::takeReward(int showing) {
    if (showing != showing_ || paidShowing_ == showing) return false;
    paidShowing_ = showing;
    return true;
}

void WelcomePopupHandler::ContinuePressed() {
    GAHandler::LogDesignEvent("MainMenu:WelcomePopup:Continue:Tap");
    // A showing that is already paid still has to close on Continue, just without coins.
    if (!takeReward(showing_)) {
        ClosePopup();
        return;
    }
    Utilities::AddCoins(Utilities::coinsOnWelcomeBack);
    RefreshCoins();
    GAHandler::LogResourceEvent(ResourceFlowType::Source, "Coins",
                                static_cast<float>(Utilities::coinsOnWelcomeBack),
                                Utilities::WelcomePopup, Utilities::WelcomePopup);
    ClosePopup();
}

void WelcomePopupHandler::OnDoubleRewardPressed() {
    GAHandler::LogDesignEvent("MainMenu:WelcomePopup:2xReward:Tap");
    if (rewardedReady()) {
        GAHandler::LogDesignEvent("MainMenu:WelcomePopup:2xReward:OnAdAvailable");
        // The showing number is copied at the tap, so a late reward is checked against the showing
        // it was started from, not the one on screen by then.
        AdmobAdManager::Instance->ShowRewardedVideo(
            *this, [this, showing = showing_] { OnRewardEarned(showing); },
            [this] { OnAdDisplayed(); });
        return;
    }
    GAHandler::LogDesignEvent("MainMenu:WelcomePopup:2xReward:OnAdNotAvailable");
    // The popup stays open here, so Continue still works and the doubling button can be tapped
    // again after the load.
    if (AdmobAdManager::Instance) AdmobAdManager::Instance->LoadRewardedVideo();
}

void WelcomePopupHandler::OnAdDisplayed() {
    // Closing pays nothing. The reward may arrive before or after this, since takeReward looks at
    // the counters and not at whether the popup is active.
    ClosePopup();
    GAHandler::LogDesignEvent("MainMenu:WelcomePopup:2xReward:OnAdDisplayed");
    GAHandler::LogDesignEvent("MainMenu:WelcomePopup:2xReward:Received");
}

void WelcomePopupHandler::OnRewardEarned(int showing) {
    // Continue may have paid this showing while the advert was on its way.
    if (!takeReward(showing)) return;
    // This is the whole payment, not an extra on top of the plain gift: a gift of 50 pays 100
    // here.
    const int doubled = Utilities::coinsOnWelcomeBack * 2;
    Utilities::AddCoins(doubled);
    RefreshCoins();
    GAHandler::LogResourceEvent(ResourceFlowType::Source, "Coins", static_cast<float>(doubled),
                                Utilities::RewardedVid, Utilities::RewardedVid);
}

void WelcomePopupHandler::RefreshCoins() {
    MenusManager* menus = MenusManager::Instance;
    if (!menus) return;
    menus->CallUpdateUI();
    if (menus->mainMenu) menus->mainMenu->UpdateUI();
}

void WelcomePopupHandler::ClosePopup() {
    object().setActive(false);
    setActive(overlayBG, false);
    setActive(teacher, true);
    setActive(tapToStart, true);
}
