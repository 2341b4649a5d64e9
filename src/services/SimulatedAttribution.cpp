/*
 * Turns each ad revenue report into an in-memory entry and a JSON line, provided a key was given
 * at construction and the amount is finite.
 */
#include "services/SimulatedAttribution.h"

#include <cmath>
#include <utility>

#include "engine/util/Log.h"

namespace engine {

SimulatedAttribution::SimulatedAttribution(SimulatedAttributionOptions options)
    : started_(!options.devKey.empty()),
      appender_(options.dataDirectory.empty() ? std::filesystem::path()
                                              : options.dataDirectory / fileName) {}

void SimulatedAttribution::reportAdRevenue(const AdRevenue& revenue) {
    if (!started_) {
        // exchange returns the old value, so just the first report without a key logs the warning,
        // even when several threads report at once.
        if (!warnedNoKey_.exchange(true))
            Log::warning("attribution: no dev key in the settings, ad revenue is not reported");
        return;
    }
    // Catches infinities as well as NaN; JSON has no number for either.
    if (!std::isfinite(revenue.revenue)) {
        Log::warning("attribution: ad revenue that is not a number is not reported");
        return;
    }
    nlohmann::ordered_json record;
    record["type"] = "adRevenue";
    record["adPlatform"] = revenue.adPlatform;
    record["currency"] = revenue.currency;
    record["revenue"] = revenue.revenue;
    // One lock over both keeps the file in the order of reports().
    std::lock_guard lock(mutex_);
    reports_.push_back(revenue);
    appender_.append(record);
}

std::vector<AttributionService::AdRevenue> SimulatedAttribution::reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

}  // namespace engine
