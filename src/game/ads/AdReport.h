#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/services/AdTypes.h"
#include "game/analytics/AdEventAction.h"
#include "game/analytics/AdEventError.h"
#include "game/analytics/AdEventType.h"
#include "game/analytics/AdsGAEvents.h"

// The three outlets every advert slot reports through: the debug log, "Admob:" design events
// and the analytics service's ad events under the network "admob".
class AdReport {
public:
    static void info(const std::string& line);
    static void design(AdsGAEvents event);
    static void adEvent(AdEventAction action, AdEventType type, std::string_view placement);
    static void adEvent(AdEventAction action, AdEventType type, std::string_view placement,
                        AdEventError error);
    static std::string errorText(const std::optional<engine::AdError>& error);
    // The error value of a service's error text, by exact comparison; Unknown for any other.
    static AdEventError latestAdError(std::string_view error);
};
