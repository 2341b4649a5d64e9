/*
 * Turns paid advert reports into revenue reports for the attribution service, dropping them when
 * that service is absent. PaidEvent() labels the revenue with the advert type and ignores the
 * adapter; SingularHandleAdPaidEvent() labels it "Admob" and keeps the value in impressionData.
 */
#include "game/ads/SingularPaidEvent.h"

#include "engine/services/AttributionService.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/services/Services.h"

namespace {

void reportRevenue(const std::string& platform, const engine::AdValue& adValue) {
    engine::AttributionService* attribution = engine::Services::attribution();
    if (!attribution) return;
    attribution->reportAdRevenue(
        {platform, adValue.currencyCode, SingularPaidEvent::revenueOf(adValue)});
}

}  // namespace

// Micros are millionths of a currency unit, so 2,500,000 becomes 2.5. The division is done in
// single precision before widening.
double SingularPaidEvent::revenueOf(const engine::AdValue& adValue) {
    const float micros = static_cast<float>(adValue.valueMicros);
    return static_cast<double>(micros / 1000000.0f);
}

void SingularPaidEvent::PaidEvent(const std::string& adType, const engine::AdValue& adValue,
                                  const std::string&) {
    reportRevenue(adType, adValue);
}

void SingularPaidEvent::SingularHandleAdPaidEvent(const engine::AdValue& _adValue) {
    impressionData = _adValue;
    reportRevenue("Admob", _adValue);
}

void SingularPaidEvent::onCreated() {
    claimInstance(*this, SingletonScope::Run, SingletonDuplicate::StayInert);
}

void SingularPaidEvent::onDestroyed() {
    releaseInstance(*this);
}

PH_COMPONENT(SingularPaidEvent) {}
