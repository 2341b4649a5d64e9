#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The plain values that pass between the game and the mobile-ads service.

enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner };

constexpr std::string_view adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "appOpen";
        case AdFormat::Banner:
            return "banner";
    }
    return "unknown";
}

struct AdRequest {
    std::vector<std::string> keywords;
    // The player has not allowed personalised advertising: serve limited adverts only.
    bool nonPersonalised = false;
};

// `message` is the service's error text ("NoFill", "Offline", "InternalError", ...).
struct AdError {
    int code = 0;
    std::string message;
};

// The service's numbers, so the game can pass them on as integers unchanged.
enum class AdPrecision : int { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };

// What one paid impression earned.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
    AdPrecision precision = AdPrecision::Unknown;
};

struct AdReward {
    std::string type;
    double amount = 0.0;
};

// Which mediated network filled an advert.
struct AdResponseInfo {
    std::string responseId;
    std::string mediationAdapterClassName;

    std::string toString() const {
        return "{ \"responseId\": \"" + responseId + "\", \"mediationAdapterClassName\": \"" +
               mediationAdapterClassName + "\" }";
    }
};

enum class AdapterState { NotReady = 0, Ready = 1 };

// One mediation adapter as initialisation reports it.
struct AdapterStatus {
    std::string className;
    AdapterState state = AdapterState::NotReady;
    std::string description;
};

// In density-independent pixels.
struct AdSize {
    int width = 0;
    int height = 0;
};

enum class AdPosition { Top, Bottom };

}  // namespace engine
