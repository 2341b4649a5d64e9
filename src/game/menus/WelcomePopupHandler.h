#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

// The welcome back popup of the main menu: a coin gift, doubled by watching a
// rewarded advert.
class WelcomePopupHandler : public engine::Component {
public:
    engine::Ref<engine::Object> continueBtn;
    engine::Ref<engine::Object> overlayBG;
    engine::Ref<engine::Object> teacher;
    engine::Ref<engine::Object> tapToStart;
    engine::Ref<engine::Object> RewardButton;

    void ContinuePressed();
    void OnDoubleRewardPressed();
    // Delayed call target: the plain reward is offered a little after the doubled one.
    void EnableContinueBtn();

    void onBecameActive() override;

private:
    void OnAdDisplayed();
    void OnRewardEarned(int showing);
    // One gift per showing of the popup, whichever of Continue and the advert comes first.
    bool takeReward(int showing);

    int showing_ = 0;
    int paidShowing_ = 0;
    void RefreshCoins();
    void ClosePopup();
};
