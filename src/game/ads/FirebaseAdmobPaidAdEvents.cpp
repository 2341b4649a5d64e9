/*
 * Forwards the value of each paid impression to the revenue reporter, together with a short slot
 * label and the adapter class name of the advert in that slot. Each handler gives adapterOf() a
 * small function that picks its slot, then calls report(). The app-open handler also logs an
 * analytics event and a game-analytics one.
 */
#include "game/ads/FirebaseAdmobPaidAdEvents.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "game/ads/AdmobAdManager.h"
#include "game/ads/SingularPaidEvent.h"
#include "game/analytics/AdsGA_Helper.h"
#include "engine/services/AppAnalyticsService.h"
#include "engine/util/Log.h"
#include "engine/core/Registry.h"
#include "engine/services/Services.h"

namespace {

// Ad is deduced from the function pointer's return type. A lambda does not convert during
// deduction, hence the unary plus at each call, and returning const auto& avoids copying the
// shared pointer.
template <class Ad>
std::string adapterOf(const std::shared_ptr<Ad>& (*slot)(const AdmobAdManager&)) {
    AdmobAdManager* manager = AdmobAdManager::Instance;
    if (!manager) return {};
    const auto& ad = slot(*manager);
    // An empty slot, like a missing manager, gives an empty name, and the value is still reported.
    return ad ? ad->responseInfo().mediationAdapterClassName : std::string();
}

void report(const char* adType, const engine::AdValue& adValue, const std::string& adapter) {
    // With no reporter instance the value is dropped silently.
    if (SingularPaidEvent* reporter = SingularPaidEvent::Instance)
        reporter->PaidEvent(adType, adValue, adapter);
}

}  // namespace

void FirebaseAdmobPaidAdEvents::InterstitialAd_OnPaidEvent(const engine::AdValue& adValue) {
    report("iAd", adValue, adapterOf(+[](const AdmobAdManager& m) -> const auto& { return m.firstInterstitialSlot().handle; }));
}

void FirebaseAdmobPaidAdEvents::InterstitialSecAd_OnPaidEvent(const engine::AdValue& adValue) {
    report("iAdSec", adValue, adapterOf(+[](const AdmobAdManager& m) -> const auto& { return m.secondInterstitialSlot().handle; }));
}

void FirebaseAdmobPaidAdEvents::RewardedAd_OnPaidEvent(const engine::AdValue& adValue) {
    report("rAd", adValue, adapterOf(+[](const AdmobAdManager& m) -> const auto& { return m.rewardedSlot().handle; }));
}

void FirebaseAdmobPaidAdEvents::BannerAd_OnPaidEvent(const engine::AdValue& adValue) {
    report("banner", adValue, adapterOf(+[](const AdmobAdManager& m) -> const auto& { return m.bannerSlot().view; }));
}

void FirebaseAdmobPaidAdEvents::AppOpen_OnPaidEvent(const engine::AdValue& adValue) {
    // Read once, so that both reports name the same network.
    const std::string adapter = adapterOf(+[](const AdmobAdManager& m) -> const auto& { return m.appOpenSlot().handle; });
    report("appOpen", adValue, adapter);
    engine::Log::info("GT >> Admob:appOpenAd:OnPaidEvent");
    HandleAdPaidEvent("appOpenAd", adValue, adapter);
    AdsGA_Helper::GA_Log(AdsGAEvents::AppOpenAd_PaidEvent);
}

// adType is sent as adunitid, so the event carries the label "appOpenAd" from the handler above.
// The value goes out unscaled: 2500 micros is sent as 2500, meaning 0.0025 of the currency.
void FirebaseAdmobPaidAdEvents::HandleAdPaidEvent(const std::string& adType,
                                                  const engine::AdValue& adValue,
                                                  const std::string& adAdapter) {
    engine::Log::info("GT >> HandleAdPaidEvent : " + adAdapter);
    engine::AppAnalyticsService* analytics = engine::Services::appAnalytics();
    // Without the analytics service only the log line above is written.
    if (!analytics) return;
    using Parameter = engine::AppAnalyticsService::Parameter;
    const std::vector<Parameter> parameters{
        {"valuemicros", std::int64_t{adValue.valueMicros}},
        {"currency", adValue.currencyCode},
        {"precision", static_cast<std::int64_t>(adValue.precision)},
        {"adunitid", adType},
        {"network", adAdapter},
    };
    analytics->logEvent("paid_ad_impression", parameters);
}

PH_COMPONENT(FirebaseAdmobPaidAdEvents) {}
