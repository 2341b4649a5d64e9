#pragma once

#include "services/GuardedHandlers.h"

#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/services/RewardedAd.h"

namespace engine {

class SimulatedAdNetwork;

// An interstitial, rewarded or app-open advert of the simulated network. It keeps the game's
// handlers; its state (shown, expired, destroyed) lives in the network, so a handle that
// outlives the network reads as destroyed.
class SimulatedFullScreenAd final : public RewardedAd {
public:
    struct Handlers {
        AdHandler opened;
        AdHandler closed;
        AdErrorHandler failed;
        AdHandler impressionRecorded;
        AdPaidHandler paid;
        RewardEarnedHandler rewardEarned;
    };

    SimulatedFullScreenAd(std::weak_ptr<SimulatedAdNetwork> network, std::uint64_t id,
                          AdFormat format);

    AdFormat format() const override { return format_; }
    bool canShow() const override;
    void show() override;
    void show(RewardEarnedHandler onRewardEarned) override;
    void destroy() override;
    AdResponseInfo responseInfo() const override;

    void setOnFullScreenOpened(AdHandler handler) override;
    void setOnFullScreenClosed(AdHandler handler) override;
    void setOnFullScreenFailed(AdErrorHandler handler) override;
    void setOnImpressionRecorded(AdHandler handler) override;
    void setOnPaid(AdPaidHandler handler) override;

    // A copy, so the network can call them without holding any lock.
    Handlers handlers() const;
    std::uint64_t id() const { return id_; }

private:
    const std::weak_ptr<SimulatedAdNetwork> network_;
    const std::uint64_t id_;
    const AdFormat format_;
    GuardedHandlers<Handlers> handlers_;
};

}  // namespace engine
