#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/AttributionService.h"
#include "services/JsonLinesAppender.h"

namespace engine {

struct SimulatedAttributionOptions {
    // Records go to attribution.jsonl here; empty keeps them in memory only.
    std::filesystem::path dataDirectory;
    // Without a key the client never starts and reports go nowhere.
    std::string devKey;
};

// The attribution client without a network: every report it would send becomes a record.
class SimulatedAttribution final : public AttributionService {
public:
    static constexpr const char* fileName = "attribution.jsonl";

    explicit SimulatedAttribution(SimulatedAttributionOptions options);

    void reportAdRevenue(const AdRevenue& revenue) override;

    // What this run has sent, in order.
    std::vector<AdRevenue> reports() const;
    const std::filesystem::path& recordFile() const { return appender_.file(); }

private:
    const bool started_;
    JsonLinesAppender appender_;
    mutable std::mutex mutex_;
    std::vector<AdRevenue> reports_;
    std::atomic<bool> warnedNoKey_{false};
};

}  // namespace engine
