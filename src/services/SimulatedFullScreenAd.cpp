#include "services/SimulatedFullScreenAd.h"

#include <utility>

#include "services/SimulatedAdNetwork.h"

namespace engine {

SimulatedFullScreenAd::SimulatedFullScreenAd(std::weak_ptr<SimulatedAdNetwork> network,
                                             std::uint64_t id, AdFormat format)
    : network_(std::move(network)), id_(id), format_(format) {}

bool SimulatedFullScreenAd::canShow() const {
    auto network = network_.lock();
    return network && network->canShow(id_);
}

void SimulatedFullScreenAd::show() {
    if (auto network = network_.lock()) network->show(id_);
}

void SimulatedFullScreenAd::show(RewardEarnedHandler onRewardEarned) {
    {
        std::lock_guard lock(mutex_);
        handlers_.rewardEarned = std::move(onRewardEarned);
    }
    show();
}

void SimulatedFullScreenAd::destroy() {
    {
        // Dropping the handlers first means nothing already on its way reaches the game.
        std::lock_guard lock(mutex_);
        handlers_ = {};
    }
    if (auto network = network_.lock()) network->destroy(id_);
}

AdResponseInfo SimulatedFullScreenAd::responseInfo() const {
    auto network = network_.lock();
    return network ? network->responseInfo(id_) : AdResponseInfo{};
}

void SimulatedFullScreenAd::setOnFullScreenOpened(AdHandler handler) {
    std::lock_guard lock(mutex_);
    handlers_.opened = std::move(handler);
}

void SimulatedFullScreenAd::setOnFullScreenClosed(AdHandler handler) {
    std::lock_guard lock(mutex_);
    handlers_.closed = std::move(handler);
}

void SimulatedFullScreenAd::setOnFullScreenFailed(AdErrorHandler handler) {
    std::lock_guard lock(mutex_);
    handlers_.failed = std::move(handler);
}

void SimulatedFullScreenAd::setOnImpressionRecorded(AdHandler handler) {
    std::lock_guard lock(mutex_);
    handlers_.impressionRecorded = std::move(handler);
}

void SimulatedFullScreenAd::setOnPaid(AdPaidHandler handler) {
    std::lock_guard lock(mutex_);
    handlers_.paid = std::move(handler);
}

SimulatedFullScreenAd::Handlers SimulatedFullScreenAd::handlers() const {
    std::lock_guard lock(mutex_);
    return handlers_;
}

}  // namespace engine
