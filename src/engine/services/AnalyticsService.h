#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/Subscription.h"

namespace engine {

// The analytics client with remote configuration, as the game reaches it.
//
// The value sets below carry the service's own numbers, so the game's enumerations of the same
// meaning convert with a static_cast in both directions:
//   ProgressionStatus  Start 1, Complete 2, Fail 3
//   ResourceFlow       Source 1, Sink 2
//   AdAction           Clicked 1, Show 2, FailedShow 3, RewardReceived 4, Request 5, Loaded 6
//   AdType             Video 1, RewardedVideo 2, Playable 3, Interstitial 4, OfferWall 5, Banner 6
//   AdError            Undefined 0, Unknown 1, Offline 2, NoFill 3, InternalError 4,
//                      InvalidRequest 5, UnableToPrecache 6
// A number outside its set is still recorded, and flagged, because the game passes plain ints.
//
// Event operations may be called from any thread; initialise, poll and the listener calls
// belong to the main thread, and listeners are called on it.
class AnalyticsService {
public:
    enum class ProgressionStatus { Start = 1, Complete = 2, Fail = 3 };
    enum class ResourceFlow { Source = 1, Sink = 2 };
    enum class AdAction {
        Clicked = 1,
        Show = 2,
        FailedShow = 3,
        RewardReceived = 4,
        Request = 5,
        Loaded = 6
    };
    enum class AdType {
        Video = 1,
        RewardedVideo = 2,
        Playable = 3,
        Interstitial = 4,
        OfferWall = 5,
        Banner = 6
    };
    enum class AdError {
        Undefined = 0,
        Unknown = 1,
        Offline = 2,
        NoFill = 3,
        InternalError = 4,
        InvalidRequest = 5,
        UnableToPrecache = 6
    };

    using Listener = std::function<void()>;
    using ListenerId = std::uint64_t;

    virtual ~AnalyticsService() = default;

    // Resource currencies must be declared before they are used, as the real service requires;
    // call before initialise.
    virtual void configureResourceCurrencies(std::vector<std::string> currencies) = 0;
    // Likewise the item types of resource events.
    virtual void configureResourceItemTypes(std::vector<std::string> itemTypes) = 0;

    // Starts a session and asks the server for remote configuration. Events logged before the
    // first initialise are dropped, as the real client drops them.
    virtual void initialise() = 0;

    // Raised on the main thread when remote configuration arrives. A listener that can outlive
    // its owner must check the owner first.
    virtual ListenerId addRemoteConfigListener(Listener listener) = 0;
    virtual void removeRemoteConfigListener(ListenerId id) = 0;
    // The listener stays until the subscription goes; a subscription that outlives the
    // service does nothing.
    [[nodiscard]] Subscription subscribeRemoteConfig(Listener listener);

    virtual void logDesignEvent(std::string_view eventId) = 0;
    // The second and third names may be empty; the third needs the second.
    virtual void logProgressionEvent(ProgressionStatus status, std::string_view first,
                                     std::string_view second, std::string_view third,
                                     int score) = 0;
    virtual void logResourceEvent(ResourceFlow flow, std::string_view currency, float amount,
                                  std::string_view itemType, std::string_view itemId) = 0;
    virtual void logAdEvent(AdAction action, AdType type, std::string_view network,
                            std::string_view placement) = 0;
    virtual void logAdEventWithError(AdAction action, AdType type, std::string_view network,
                                     std::string_view placement, AdError error) = 0;
    // A store purchase; amount in the currency's smallest unit (cents).
    virtual void logBusinessEvent(std::string_view currency, int amount, std::string_view itemType,
                                  std::string_view itemId, std::string_view cartType,
                                  std::string_view receipt, std::string_view signature) = 0;

    // Named timers count the real time that poll is given. Starting a running name restarts it.
    virtual void startTimer(std::string_view name) = 0;
    virtual void pauseTimer(std::string_view name) = 0;
    virtual void resumeTimer(std::string_view name) = 0;
    // Milliseconds the timer ran, not counting pauses; empty for a name never started.
    virtual std::optional<std::int64_t> stopTimer(std::string_view name) = 0;

    // The server's text for the key, or the default while none has arrived or it has no value.
    virtual std::string getRemoteValue(std::string_view key, std::string_view defaultValue) = 0;
    virtual bool isRemoteConfigReady() const = 0;

    // Called by the frame loop once per frame on the main thread, at the end of the frame, with
    // real seconds since start: writes the frame's events and delivers what has come due.
    virtual void poll(double realTimeSeconds) = 0;

private:
    std::shared_ptr<bool> lifetime_ = std::make_shared<bool>(true);
};

inline Subscription AnalyticsService::subscribeRemoteConfig(Listener listener) {
    const ListenerId id = addRemoteConfigListener(std::move(listener));
    return Subscription([this, id, alive = std::weak_ptr<bool>(lifetime_)] {
        if (!alive.expired()) removeRemoteConfigListener(id);
    });
}

}  // namespace engine
