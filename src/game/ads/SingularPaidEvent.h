#pragma once

#include <string>

#include "game/core/Singleton.h"
#include "engine/services/AdTypes.h"
#include "engine/core/Component.h"

// Reports advert revenue to the attribution service.
class SingularPaidEvent : public engine::Component, public Singleton<SingularPaidEvent> {
public:
    engine::AdValue impressionData;

    // The revenue is worked out in single precision, as the attribution records have always
    // been; adAdapter is not reported.
    void PaidEvent(const std::string& adType, const engine::AdValue& adValue,
                   const std::string& adAdapter);
    void SingularHandleAdPaidEvent(const engine::AdValue& _adValue);

    // Micros to currency units, computed in single precision and widened.
    static double revenueOf(const engine::AdValue& adValue);

    void onCreated() override;
    void onDestroyed() override;
};
