/*
 * Declares the game's handle on one simulated banner. Size, position and id are fixed at
 * construction, while loading and visibility are left to the network, reached through the id.
 */
#pragma once

#include "services/GuardedHandlers.h"

#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/services/BannerView.h"

namespace engine {

// A forward declaration is enough for the weak_ptr member; the full type is needed just where the
// network is called.
class SimulatedAdNetwork;

// A banner of the simulated network; like SimulatedFullScreenAd it keeps only the handlers.
class SimulatedBannerView final : public BannerView {
public:
    struct Handlers {
        AdHandler loaded;
        AdErrorHandler loadFailed;
        AdHandler opened;
        AdHandler closed;
        AdPaidHandler paid;
    };

    SimulatedBannerView(std::weak_ptr<SimulatedAdNetwork> network, std::uint64_t id, AdSize size,
                        AdPosition position);

    AdSize size() const override { return size_; }
    AdPosition position() const override { return position_; }

    void load(const AdRequest& request) override;
    void show() override;
    void hide() override;
    void destroy() override;
    AdResponseInfo responseInfo() const override;

    void setOnLoaded(AdHandler handler) override;
    void setOnLoadFailed(AdErrorHandler handler) override;
    void setOnFullScreenOpened(AdHandler handler) override;
    void setOnFullScreenClosed(AdHandler handler) override;
    void setOnPaid(AdPaidHandler handler) override;

    // Returns a copy, so a handler replaced later does not change a set already fetched.
    Handlers handlers() const;
    std::uint64_t id() const { return id_; }

private:
    // Weak, so a banner the game still holds does not keep the network alive.
    const std::weak_ptr<SimulatedAdNetwork> network_;
    const std::uint64_t id_;
    const AdSize size_;
    const AdPosition position_;
    GuardedHandlers<Handlers> handlers_;
};

}  // namespace engine
