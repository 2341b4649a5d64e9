/*
 * Passes what the advert slots report on to the log, the design events and the analytics service.
 * The game's own action, type and error enums are turned into the service's on the way, so callers
 * use only the game's. Nothing is stored between calls.
 */
#include "game/ads/AdReport.h"

#include <utility>

#include "engine/services/AnalyticsService.h"
#include "engine/services/Services.h"
#include "engine/util/Log.h"
#include "game/analytics/AdsGA_Helper.h"

namespace {

constexpr std::string_view kNetwork = "admob";

// The three conversions go by number, not by name, so the game's enums and the service's must list
// their values with the same numbers. Inserting a value on one side alone would report a different
// action, type or error.
engine::AnalyticsService::AdAction toService(AdEventAction a) {
    return static_cast<engine::AnalyticsService::AdAction>(static_cast<int>(a));
}
engine::AnalyticsService::AdType toService(AdEventType t) {
    return static_cast<engine::AnalyticsService::AdType>(static_cast<int>(t));
}
engine::AnalyticsService::AdError toService(AdEventError e) {
    return static_cast<engine::AnalyticsService::AdError>(static_cast<int>(e));
}

}  // namespace

void AdReport::info(const std::string& line) {
    engine::Log::info(line);
}

void AdReport::design(AdsGAEvents event) {
    AdsGA_Helper::GA_Log(event);
}

void AdReport::adEvent(AdEventAction action, AdEventType type, std::string_view placement) {
    // Without an analytics service the event is dropped silently.
    if (auto* a = engine::Services::analytics())
        a->logAdEvent(toService(action), toService(type), kNetwork, placement);
}

void AdReport::adEvent(AdEventAction action, AdEventType type, std::string_view placement,
                       AdEventError error) {
    if (auto* a = engine::Services::analytics())
        a->logAdEventWithError(toService(action), toService(type), kNetwork, placement,
                               toService(error));
}

std::string AdReport::errorText(const std::optional<engine::AdError>& error) {
    return error ? error->message : std::string();
}

AdEventError AdReport::latestAdError(std::string_view error) {
    // The match is exact, including case: "NoFill" is found, while "nofill" falls through to
    // Unknown.
    static constexpr std::pair<std::string_view, AdEventError> kErrors[] = {
        {"Unknown", AdEventError::Unknown},
        {"Offline", AdEventError::Offline},
        {"NoFill", AdEventError::NoFill},
        {"InternalError", AdEventError::InternalError},
        {"InvalidRequest", AdEventError::InvalidRequest},
        {"UnableToPrecached", AdEventError::UnableToPrecache},
    };
    for (const auto& [text, value] : kErrors)
        if (error == text) return value;
    return AdEventError::Unknown;
}
