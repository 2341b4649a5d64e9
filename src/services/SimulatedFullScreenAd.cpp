/*
 * Forwards the advert's calls to the network under its id and keeps the game's handlers on this
 * side. The network is held weakly and locked for the length of one call, so a handle does not
 * keep it alive between calls. Once it is gone, showing and destroying do nothing and canShow() is
 * false.
 */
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

// The reward handler is stored before the showing starts, so a reward reported during show() finds
// it. Plain show() leaves a handler stored earlier as it is.
void SimulatedFullScreenAd::show(RewardEarnedHandler onRewardEarned) {
    handlers_.set(&Handlers::rewardEarned, std::move(onRewardEarned));
    show();
}

void SimulatedFullScreenAd::destroy() {
    // Dropping the handlers first means nothing already on its way reaches the game.
    handlers_.clear();
    if (auto network = network_.lock()) network->destroy(id_);
}

// Without a network this is a default-constructed response.
AdResponseInfo SimulatedFullScreenAd::responseInfo() const {
    auto network = network_.lock();
    return network ? network->responseInfo(id_) : AdResponseInfo{};
}

void SimulatedFullScreenAd::setOnFullScreenOpened(AdHandler handler) {
    handlers_.set(&Handlers::opened, std::move(handler));
}

void SimulatedFullScreenAd::setOnFullScreenClosed(AdHandler handler) {
    handlers_.set(&Handlers::closed, std::move(handler));
}

void SimulatedFullScreenAd::setOnFullScreenFailed(AdErrorHandler handler) {
    handlers_.set(&Handlers::failed, std::move(handler));
}

void SimulatedFullScreenAd::setOnImpressionRecorded(AdHandler handler) {
    handlers_.set(&Handlers::impressionRecorded, std::move(handler));
}

void SimulatedFullScreenAd::setOnPaid(AdPaidHandler handler) {
    handlers_.set(&Handlers::paid, std::move(handler));
}

SimulatedFullScreenAd::Handlers SimulatedFullScreenAd::handlers() const {
    return handlers_.get();
}

}  // namespace engine
