/*
 * Stores the design events, advert events and timer starts it receives, and answers the other
 * calls with fixed neutral values. Writers and readers share one mutex and the readers return
 * copies, so a test can look while another thread is still reporting and keep a stable snapshot.
 * Both advert calls meet in record, which counts every event even when the full lists are switched
 * off.
 */
#pragma once

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/AnalyticsService.h"

// An analytics service that only remembers what it was told, in order.
class LockedRecordingAnalytics final : public engine::AnalyticsService {
public:
    // An event that came through logAdEvent has no error; only logAdEventWithError fills it in.
    struct AdEvent {
        AdAction action;
        AdType type;
        std::string network;
        std::string placement;
        std::optional<AdError> error;
    };

    // Off: only the per-placement counts are kept (long runs).
    explicit LockedRecordingAnalytics(bool keepEvents = true) : keepEvents_(keepEvents) {}

    std::vector<std::string> designEvents() const {
        std::lock_guard lock(mutex_);
        return design_;
    }
    std::vector<AdEvent> adEvents() const {
        std::lock_guard lock(mutex_);
        return ads_;
    }
    std::vector<std::string> timers() const {
        std::lock_guard lock(mutex_);
        return timers_;
    }
    // Counts exact matches of the whole id. With keepEvents off the list stays empty and this
    // returns 0.
    int countDesign(std::string_view id) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count(design_.begin(), design_.end(), id));
    }
    // Type and network are not part of the key, so events for one placement through two networks
    // add up. find leaves the map untouched for a pair never seen, which then counts as 0.
    int countAd(AdAction action, std::string_view placement) const {
        std::lock_guard lock(mutex_);
        auto it = adCounts_.find({action, std::string(placement)});
        return it == adCounts_.end() ? 0 : it->second;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        design_.clear();
        ads_.clear();
        timers_.clear();
        adCounts_.clear();
    }

    void configureResourceCurrencies(std::vector<std::string>) override {}
    void configureResourceItemTypes(std::vector<std::string>) override {}
    void initialise() override {}
    // The listener is dropped and never called. Every caller gets 0, so the id tells no two of
    // them apart.
    ListenerId addRemoteConfigListener(Listener) override { return 0; }
    void removeRemoteConfigListener(ListenerId) override {}
    void logDesignEvent(std::string_view eventId) override {
        std::lock_guard lock(mutex_);
        if (keepEvents_) design_.emplace_back(eventId);
    }
    void logProgressionEvent(ProgressionStatus, std::string_view, std::string_view,
                             std::string_view, int) override {}
    void logResourceEvent(ResourceFlow, std::string_view, float, std::string_view,
                          std::string_view) override {}
    // Takes no lock here, because record locks the mutex and one thread must not lock a std::mutex
    // twice.
    void logAdEvent(AdAction action, AdType type, std::string_view network,
                    std::string_view placement) override {
        record({action, type, std::string(network), std::string(placement), {}});
    }
    void logAdEventWithError(AdAction action, AdType type, std::string_view network,
                             std::string_view placement, AdError error) override {
        record({action, type, std::string(network), std::string(placement), error});
    }
    void logBusinessEvent(std::string_view, int, std::string_view, std::string_view,
                          std::string_view, std::string_view, std::string_view) override {}
    // Keeps starts only: stopTimer returns no duration, and pauses and resumes leave no trace.
    void startTimer(std::string_view name) override {
        std::lock_guard lock(mutex_);
        if (keepEvents_) timers_.emplace_back(name);
    }
    void pauseTimer(std::string_view) override {}
    void resumeTimer(std::string_view) override {}
    std::optional<std::int64_t> stopTimer(std::string_view) override { return std::nullopt; }
    std::string getRemoteValue(std::string_view, std::string_view defaultValue) override {
        return std::string(defaultValue);
    }
    bool isRemoteConfigReady() const override { return false; }
    void poll(double) override {}

private:
    void record(AdEvent event) {
        std::lock_guard lock(mutex_);
        // The key copies the placement, so counting has to come before the event is moved into the
        // list.
        ++adCounts_[{event.action, event.placement}];
        if (keepEvents_) ads_.push_back(std::move(event));
    }

    const bool keepEvents_;
    mutable std::mutex mutex_;
    std::map<std::pair<AdAction, std::string>, int> adCounts_;
    std::vector<std::string> design_;
    std::vector<AdEvent> ads_;
    std::vector<std::string> timers_;
};
