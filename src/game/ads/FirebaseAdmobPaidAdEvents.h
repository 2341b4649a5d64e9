#pragma once

#include <string>

#include "engine/services/AdTypes.h"
#include "engine/core/Component.h"

// Relays each paid impression of the advertising manager's slots to the revenue reporter,
// naming the mediated network of the advert the slot holds when the report arrives.
class FirebaseAdmobPaidAdEvents : public engine::Component {
public:
    void InterstitialAd_OnPaidEvent(const engine::AdValue& adValue);
    void InterstitialSecAd_OnPaidEvent(const engine::AdValue& adValue);
    void RewardedAd_OnPaidEvent(const engine::AdValue& adValue);
    void BannerAd_OnPaidEvent(const engine::AdValue& adValue);
    // Also tells the app-analytics service ("paid_ad_impression").
    void AppOpen_OnPaidEvent(const engine::AdValue& adValue);

    void HandleAdPaidEvent(const std::string& adType, const engine::AdValue& adValue,
                           const std::string& adAdapter);
};
