#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/AppAnalyticsService.h"
#include "services/JsonLinesAppender.h"

namespace engine {

struct SimulatedAppAnalyticsOptions {
    // Records go to app-analytics.jsonl here; empty keeps them in memory only.
    std::filesystem::path dataDirectory;
    // What the dependency check finds on this "device".
    AppAnalyticsService::DependencyStatus dependencyStatus =
        AppAnalyticsService::DependencyStatus::Available;
    bool collectionEnabled = true;
};

// The app-analytics client without a network. It keeps the real client's limits on names and
// parameters and drops what it would refuse; while collection is off nothing is recorded.
class SimulatedAppAnalytics final : public AppAnalyticsService {
public:
    static constexpr const char* fileName = "app-analytics.jsonl";
    static constexpr std::size_t maxNameLength = 40;
    static constexpr std::size_t maxParameters = 25;
    static constexpr std::size_t maxTextValueLength = 100;

    struct Event {
        std::string name;
        std::vector<Parameter> parameters;
    };

    explicit SimulatedAppAnalytics(SimulatedAppAnalyticsOptions options);

    void checkDependencies(std::function<void(DependencyStatus status)> onComplete) override;
    void setAnalyticsCollectionEnabled(bool enabled) override;
    void logEvent(const std::string& name, const std::vector<Parameter>& parameters) override;

    // Why the real client would refuse the event; empty when it would take it.
    static std::string refusal(const std::string& name, const std::vector<Parameter>& parameters);

    bool collectionEnabled() const { return collectionEnabled_.load(); }
    // What this run has recorded, in order.
    std::vector<Event> events() const;
    const std::filesystem::path& recordFile() const { return appender_.file(); }

private:
    const DependencyStatus dependencyStatus_;
    std::atomic<bool> collectionEnabled_;
    JsonLinesAppender appender_;
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};

}  // namespace engine
