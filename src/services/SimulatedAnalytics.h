#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/services/AnalyticsService.h"
#include "services/AnalyticsEvent.h"

namespace engine {

class AnalyticsEventStore;

struct SimulatedAnalyticsOptions {
    // Where the event store lives.
    std::filesystem::path dataDirectory;
    // A JSON object of key to text standing for the server's configuration; empty: the server
    // knows no keys.
    std::filesystem::path remoteConfigFile;
    // No answer from the server ever arrives; events are still stored.
    bool offline = false;
    // Real seconds between initialise and the server's answer.
    double remoteConfigDelaySeconds = 1.5;
};

// The analytics service without a network. Events are queued by the calling thread and written
// on the main thread to the event store in the data directory: by poll about once a second of
// real time, in one transaction, and at once by flush, which the app calls when the game is
// paused, before a scene changes and at exit. A kill loses only what was still queued, never a
// committed event, so the store always holds a prefix of what was logged. Remote configuration
// is read from the options' file when its delay, counted in poll's real time, has passed.
class SimulatedAnalytics final : public AnalyticsService {
public:
    // Beyond this many unwritten events (only reached while the store fails) the oldest go.
    static constexpr std::size_t maxQueuedEvents = 10000;
    // Real seconds between poll's commits: one commit a second rather than one a frame.
    static constexpr double commitIntervalSeconds = 1.0;

    explicit SimulatedAnalytics(SimulatedAnalyticsOptions options);
    // Writes what is still queued.
    ~SimulatedAnalytics() override;

    SimulatedAnalytics(const SimulatedAnalytics&) = delete;
    SimulatedAnalytics& operator=(const SimulatedAnalytics&) = delete;

    void configureResourceCurrencies(std::vector<std::string> currencies) override;
    void configureResourceItemTypes(std::vector<std::string> itemTypes) override;
    void initialise() override;
    ListenerId addRemoteConfigListener(Listener listener) override;
    void removeRemoteConfigListener(ListenerId id) override;

    void logDesignEvent(std::string_view eventId) override;
    void logProgressionEvent(ProgressionStatus status, std::string_view first,
                             std::string_view second, std::string_view third, int score) override;
    void logResourceEvent(ResourceFlow flow, std::string_view currency, float amount,
                          std::string_view itemType, std::string_view itemId) override;
    void logAdEvent(AdAction action, AdType type, std::string_view network,
                    std::string_view placement) override;
    void logAdEventWithError(AdAction action, AdType type, std::string_view network,
                             std::string_view placement, AdError error) override;
    void logBusinessEvent(std::string_view currency, int amount, std::string_view itemType,
                          std::string_view itemId, std::string_view cartType,
                          std::string_view receipt, std::string_view signature) override;

    void startTimer(std::string_view name) override;
    void pauseTimer(std::string_view name) override;
    void resumeTimer(std::string_view name) override;
    std::optional<std::int64_t> stopTimer(std::string_view name) override;

    std::string getRemoteValue(std::string_view key, std::string_view defaultValue) override;
    bool isRemoteConfigReady() const override { return remoteConfigReady_.load(); }

    void poll(double realTimeSeconds) override;

    // Writes the queued events now (main thread). Returns the ids this call stored; empty when
    // nothing was queued or the store failed, in which case the events stay queued.
    std::vector<std::string> flush();

    // Empty before the first initialise.
    std::string sessionId() const;
    std::size_t queuedEvents() const;
    std::filesystem::path storeFile() const;

    // What the server would answer for this text (a JSON object of key to text); a mistake
    // leaves a key out, or all of them, with a warning naming `source`.
    using RemoteValues = std::map<std::string, std::string, std::less<>>;
    static RemoteValues remoteConfigValues(const std::string& text, const std::string& source);

private:
    struct Timer {
        double startedAt = 0.0;
        double accumulated = 0.0;
        bool paused = false;
    };

    void enqueue(AnalyticsEvent event);
    std::string newId();
    bool openStore(std::string& error);
    bool movedStoreAside_ = false;
    void reportStore(bool usable, const std::string& error);
    // Caller holds mutex_; returns how many of the oldest events went.
    std::size_t trimQueue();
    void reportDropped(std::size_t dropped);
    void deliverRemoteConfig();

    const SimulatedAnalyticsOptions options_;

    mutable std::mutex mutex_;  // everything below up to the main-thread block
    std::deque<AnalyticsEvent> queue_;
    std::vector<std::string> currencies_;
    std::vector<std::string> itemTypes_;
    std::unordered_map<std::string, Timer> timers_;
    std::map<std::string, std::string, std::less<>> remoteValues_;
    std::string sessionId_;
    bool initialised_ = false;
    double now_ = 0.0;
    std::mt19937_64 random_;

    std::atomic<bool> remoteConfigReady_{false};

    // Main thread only.
    std::unique_ptr<AnalyticsEventStore> store_;
    bool storeFailing_ = false;
    bool remoteConfigRequested_ = false;
    bool remoteConfigDelivered_ = false;
    std::optional<double> requestedAt_;
    std::optional<double> lastCommitAt_;
    ListenerId nextListenerId_ = 1;
    std::vector<std::pair<ListenerId, Listener>> listeners_;
};

}  // namespace engine
