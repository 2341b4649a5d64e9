#pragma once

#include <chrono>
#include <memory>

#include "engine/services/AdTypes.h"
#include "engine/services/FullScreenAd.h"

namespace engine {
class AdsService;
class Component;
}  // namespace engine

class FirebaseAdmobPaidAdEvents;

// What an advert slot asks of the manager that holds it: the service and the rules every
// request follows, and the one record of which full-screen advert is on screen. Main thread.
class AdSlotHost {
public:
    using Clock = std::chrono::system_clock;

    // Service callbacks reach a slot only while this lives.
    virtual engine::Component& lifetime() = 0;
    // Empty until the start-up has asked for it.
    virtual engine::AdsService* service() const = 0;
    virtual bool initialised() const = 0;
    virtual bool removeAds() const = 0;
    // What a request made now carries.
    virtual engine::AdRequest adRequest() const = 0;
    virtual Clock::time_point utcNow() const = 0;
    virtual FirebaseAdmobPaidAdEvents* paidRelay() = 0;

    virtual bool fullScreenAdShowing() const = 0;
    // A slot's handle is replaced or dropped; an advert on screen lives until it closes.
    virtual void retire(const std::shared_ptr<engine::FullScreenAd>& ad) = 0;
    virtual void dropIfRetired(const std::shared_ptr<engine::FullScreenAd>& ad) = 0;
    virtual void putOnScreen(const std::shared_ptr<engine::FullScreenAd>& ad) = 0;
    // The advert has closed or failed to show.
    virtual void offScreen(const std::shared_ptr<engine::FullScreenAd>& ad) = 0;
    virtual void dropFromScreen(engine::AdFormat format) = 0;
    // The banner's advertiser page opened or closed.
    virtual void refreshFullScreenFlag() = 0;

    virtual void rewardedLoaded() = 0;

protected:
    ~AdSlotHost() = default;
};
