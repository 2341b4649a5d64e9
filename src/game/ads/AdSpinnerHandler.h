#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

// Freezes the game behind a spinner while an advert is requested, for at most
// Utilities::SPINNER_AD_LOAD_WAIT real seconds. Driven from the scene data.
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

    void onBecameInactive() override;

private:
    enum class Format { Interstitial, Rewarded };
    void show(Format format);
    void closeNow();

    engine::RoutineHandle pendingClose_;
};
