/*
 * Forwards banner calls to the ad network under the banner's id and stores the game's handlers for
 * the network to fetch. The network is held weakly, so each call locks it first and does nothing
 * once it is gone. Setters touch the handlers alone and work without a network.
 */
#include "services/SimulatedBannerView.h"

#include <utility>

#include "services/SimulatedAdNetwork.h"

namespace engine {

SimulatedBannerView::SimulatedBannerView(std::weak_ptr<SimulatedAdNetwork> network,
                                         std::uint64_t id, AdSize size, AdPosition position)
    : network_(std::move(network)), id_(id), size_(size), position_(position) {}

void SimulatedBannerView::load(const AdRequest& request) {
    if (auto network = network_.lock()) network->loadBanner(id_, request);
}

void SimulatedBannerView::show() {
    if (auto network = network_.lock()) network->setBannerVisible(id_, true);
}

void SimulatedBannerView::hide() {
    if (auto network = network_.lock()) network->setBannerVisible(id_, false);
}

void SimulatedBannerView::destroy() {
    // The handlers go first and regardless of the network, so what they captured is let go even
    // when the network no longer exists.
    handlers_.clear();
    if (auto network = network_.lock()) network->destroyBanner(id_);
}

AdResponseInfo SimulatedBannerView::responseInfo() const {
    // The local shared_ptr keeps the network alive for the length of the call; without a network
    // the answer is a default AdResponseInfo.
    auto network = network_.lock();
    return network ? network->bannerResponseInfo(id_) : AdResponseInfo{};
}

void SimulatedBannerView::setOnLoaded(AdHandler handler) {
    handlers_.set(&Handlers::loaded, std::move(handler));
}

void SimulatedBannerView::setOnLoadFailed(AdErrorHandler handler) {
    handlers_.set(&Handlers::loadFailed, std::move(handler));
}

void SimulatedBannerView::setOnFullScreenOpened(AdHandler handler) {
    handlers_.set(&Handlers::opened, std::move(handler));
}

void SimulatedBannerView::setOnFullScreenClosed(AdHandler handler) {
    handlers_.set(&Handlers::closed, std::move(handler));
}

void SimulatedBannerView::setOnPaid(AdPaidHandler handler) {
    handlers_.set(&Handlers::paid, std::move(handler));
}

SimulatedBannerView::Handlers SimulatedBannerView::handlers() const {
    return handlers_.get();
}

}  // namespace engine
