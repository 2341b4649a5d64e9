#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/services/AdTypes.h"

namespace engine {

// How one advert format of the simulated network behaves.
struct SimulatedAdFormatSettings {
    // Chance that a load finds an advert; a miss fails with "NoFill".
    double fillRate = 0.95;
    double loadLatencySeconds = 1.0;
    // A loaded full-screen advert can be shown for this long (a banner refreshes instead).
    double expirySeconds = 3600.0;
    // How long the advert plays; a rewarded advert earns its reward at the end. For the banner,
    // how long the advertiser's page stays open after a tap.
    double lengthSeconds = 5.0;
    // Each impression pays a value drawn evenly from this range.
    std::int64_t minValueMicros = 1000;
    std::int64_t maxValueMicros = 5000;
    AdPrecision precision = AdPrecision::Estimated;
};

// The defaults are a normal online player with good fill.
struct SimulatedAdsSettings {
    enum class InitFailure {
        None,
        // Initialisation completes, with every adapter not ready.
        AdaptersNotReady,
        // The completion never arrives.
        NeverCompletes
    };

    std::uint32_t seed = 1;
    // Deliver completions and advert handlers from a thread of the service, as real SDKs do.
    bool callbacksOnWorkerThread = false;
    // Loads fail with "Offline"; initialisation reports no adapter ready.
    bool offline = false;
    double initLatencySeconds = 0.5;
    InitFailure initFailure = InitFailure::None;
    std::vector<AdapterStatus> adapters = defaultAdapters();

    SimulatedAdFormatSettings interstitial{.fillRate = 0.95,
                                           .loadLatencySeconds = 1.5,
                                           .expirySeconds = 3600.0,
                                           .lengthSeconds = 5.0,
                                           .minValueMicros = 2000,
                                           .maxValueMicros = 8000,
                                           .precision = AdPrecision::Estimated};
    SimulatedAdFormatSettings rewarded{.fillRate = 0.9,
                                       .loadLatencySeconds = 2.0,
                                       .expirySeconds = 3600.0,
                                       .lengthSeconds = 15.0,
                                       .minValueMicros = 8000,
                                       .maxValueMicros = 20000,
                                       .precision = AdPrecision::Estimated};
    SimulatedAdFormatSettings appOpen{.fillRate = 0.9,
                                      .loadLatencySeconds = 1.0,
                                      .expirySeconds = 4.0 * 3600.0,
                                      .lengthSeconds = 4.0,
                                      .minValueMicros = 1500,
                                      .maxValueMicros = 5000,
                                      .precision = AdPrecision::Estimated};
    SimulatedAdFormatSettings banner{.fillRate = 0.95,
                                     .loadLatencySeconds = 1.0,
                                     .expirySeconds = 3600.0,
                                     .lengthSeconds = 5.0,
                                     .minValueMicros = 200,
                                     .maxValueMicros = 1000,
                                     .precision = AdPrecision::Estimated};

    // A displayed banner loads a new creative this often; 0 never.
    double bannerRefreshSeconds = 60.0;
    // The player closes a full-screen advert this long after it has played to its end; with
    // autoClose off it stays until closed from outside.
    bool autoClose = true;
    double autoCloseDelaySeconds = 1.0;
    std::string currencyCode = "USD";
    AdReward reward{"Reward", 1.0};
    // Portrait screen width in density-independent pixels.
    int screenWidth = 360;

    // Five adapters of the networks that take consent signals and one of a network that takes
    // none; that one timed out, as some adapter usually does.
    static std::vector<AdapterStatus> defaultAdapters();

    SimulatedAdFormatSettings& format(AdFormat format);
    const SimulatedAdFormatSettings& format(AdFormat format) const;

    // Reads a settings object over the defaults; a key it does not know, a mistyped or
    // out-of-range value throws SettingsError naming `source` and the JSON pointer.
    static SimulatedAdsSettings fromJson(const nlohmann::json& section, const std::string& source,
                                         const std::string& pointer = "");
};

}  // namespace engine
