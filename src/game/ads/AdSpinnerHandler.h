#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/util/Subscription.h"

namespace engine {
class Object;
}

// Freezes the game behind a spinner while an advert is requested, for at most
// Utilities::SPINNER_AD_LOAD_WAIT real seconds. Driven from the scene data, and by the reward
// buttons through ShowRewardedWhenLoaded.
class AdSpinnerHandler : public engine::Component {
public:
    engine::Ref<engine::Object> spinnerObject;
    bool isShowingSpinner = false;
    bool isRewardedAd = false;
    bool isIntertitialAd = false;

    void ShowInterstitialAdSpinner();
    void ShowRewardedAdSpinner();
    void OnIAdLoaded();
    void OnRAdLoaded();
    // Closes the spinner after delay seconds of real time.
    engine::Routine DisableSpinner(float delay);
    void LogGAEvent(const std::string& log);
    // DisableSpinner for bound event lists: replaces any pending close.
    void startDisableSpinner(float delay);

    // The rewarded advert now if it is ready; else the spinner waits for it and shows it when it
    // arrives in time. Nothing reaches `owner`'s callbacks once it is gone.
    void ShowRewardedWhenLoaded(engine::Component& owner, std::function<void()> reward,
                                std::function<void()> displayed);

    void onBecameInactive() override;

private:
    enum class Format { Interstitial, Rewarded };
    void show(Format format);
    void closeNow();

    engine::RoutineHandle pendingClose_;
    // The show the player asked for, and the manager's news of the advert it waits on.
    std::function<void()> pendingShow_;
    engine::Subscription rewardedReady_;
};
