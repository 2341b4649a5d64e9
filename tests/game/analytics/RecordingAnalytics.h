/*
 * Stands in for the analytics backend by turning calls into records in public lists, in call
 * order, which a test reads afterwards. Configuration and remote values flow the other way: the
 * test fills the map and the ready flag, then calls notify() to make the registered listeners look
 * again. Timers and polling do nothing, so time plays no part.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/AnalyticsService.h"

// An analytics service that keeps every call, and answers remote values from a map the test
// fills. notify() stands for the server's remote-configuration notification.
class RecordingAnalytics final : public engine::AnalyticsService {
public:
    // The records own their strings, because the string views passed to the logging calls may not
    // outlive the call.
    struct Progression {
        ProgressionStatus status;
        std::string first, second, third;
        int score;
    };
    struct Resource {
        ResourceFlow flow;
        std::string currency;
        float amount;
        std::string itemType, itemId;
    };
    struct AdEvent {
        AdAction action;
        AdType type;
        std::string network, placement;
        // Empty when the event came through logAdEvent, set when it came through
        // logAdEventWithError, so a test can tell the two calls apart.
        std::optional<AdError> error;
    };
    struct Business {
        std::string currency;
        int amount;
        std::string itemType, itemId, cartType, receipt, signature;
    };

    std::vector<std::string> currencies;
    std::vector<std::string> itemTypes;
    int initialiseCalls = 0;
    std::vector<std::string> designEvents;
    std::vector<Progression> progressions;
    std::vector<Resource> resources;
    std::vector<AdEvent> adEvents;
    std::vector<Business> businessEvents;
    // The transparent comparison lets getRemoteValue look up a string view without building a
    // string first.
    std::map<std::string, std::string, std::less<>> remoteValues;
    // Set by the test alone. notify() does not change it, so a test for arriving configuration
    // sets both the flag and the values before notifying.
    bool ready = false;

    // Calls a copy of the list, so a listener may add or remove listeners while it runs. One
    // removed during the round is still called in that round, and one added waits for the next.
    void notify() {
        auto copy = listeners_;
        for (auto& [id, l] : copy) l();
    }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Replaces the earlier list instead of adding to it, so only the last configuration is
    // visible.
    void configureResourceCurrencies(std::vector<std::string> c) override {
        currencies = std::move(c);
    }
    void configureResourceItemTypes(std::vector<std::string> t) override {
        itemTypes = std::move(t);
    }
    void initialise() override { ++initialiseCalls; }
    // Ids rise from 1 and are not reused after removal. The first listener is stored under 1 and
    // gets 1 back, and the next gets 2.
    ListenerId addRemoteConfigListener(Listener listener) override {
        listeners_.emplace_back(nextId_, std::move(listener));
        return nextId_++;
    }
    // An id that is not registered removes nothing.
    void removeRemoteConfigListener(ListenerId id) override {
        std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
    }
    void logDesignEvent(std::string_view eventId) override { designEvents.emplace_back(eventId); }
    void logProgressionEvent(ProgressionStatus status, std::string_view first,
                             std::string_view second, std::string_view third, int score) override {
        progressions.push_back(
            {status, std::string(first), std::string(second), std::string(third), score});
    }
    void logResourceEvent(ResourceFlow flow, std::string_view currency, float amount,
                          std::string_view itemType, std::string_view itemId) override {
        resources.push_back(
            {flow, std::string(currency), amount, std::string(itemType), std::string(itemId)});
    }
    void logAdEvent(AdAction action, AdType type, std::string_view network,
                    std::string_view placement) override {
        adEvents.push_back(
            {action, type, std::string(network), std::string(placement), std::nullopt});
    }
    void logAdEventWithError(AdAction action, AdType type, std::string_view network,
                             std::string_view placement, AdError error) override {
        adEvents.push_back({action, type, std::string(network), std::string(placement), error});
    }
    void logBusinessEvent(std::string_view currency, int amount, std::string_view itemType,
                          std::string_view itemId, std::string_view cartType,
                          std::string_view receipt, std::string_view signature) override {
        businessEvents.push_back({std::string(currency), amount, std::string(itemType),
                                  std::string(itemId), std::string(cartType), std::string(receipt),
                                  std::string(signature)});
    }
    void startTimer(std::string_view) override {}
    void pauseTimer(std::string_view) override {}
    void resumeTimer(std::string_view) override {}
    // No timer is ever kept, so the answer is that there is no measured time.
    std::optional<std::int64_t> stopTimer(std::string_view) override { return std::nullopt; }
    // The default is returned only for a key missing from the map. The ready flag is not
    // consulted, so values can be read before the configuration counts as ready.
    std::string getRemoteValue(std::string_view key, std::string_view defaultValue) override {
        auto it = remoteValues.find(key);
        return it == remoteValues.end() ? std::string(defaultValue) : it->second;
    }
    bool isRemoteConfigReady() const override { return ready; }
    void poll(double) override {}

private:
    std::vector<std::pair<ListenerId, Listener>> listeners_;
    ListenerId nextId_ = 1;
};
