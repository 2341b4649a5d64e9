/*
 * Puts the ads service interface in front of one shared simulated network object and decides on
 * which thread the game hears back. Loads, banners, consent signals and test controls are passed
 * to the network, which keeps the simulation's state. Results come back through poll, which
 * advances the network's time and works through the deliveries it returns, running callbacks in
 * place or handing them to the worker thread. The pause hook is the one piece of changing state
 * kept here, under its own mutex.
 */
#include "services/SimulatedAds.h"

#include <utility>

#include "engine/core/MainThreadQueue.h"
#include "services/SimulatedBannerView.h"
#include "services/SimulatedCallbackThread.h"
#include "services/SimulatedFullScreenAd.h"

namespace engine {
namespace {

// Wraps a handler for one advert type in the single handler type the network uses for all
// full-screen formats. The shared pointer to SimulatedFullScreenAd converts to what the typed
// handler takes at the moment of the call.
template <class Ad>
SimulatedAdNetwork::FullScreenLoadHandler forward(AdsService::LoadHandler<Ad> onLoaded) {
    return [onLoaded = std::move(onLoaded)](std::shared_ptr<SimulatedFullScreenAd> ad,
                                            std::optional<AdError> error) {
        // An empty handler is allowed: the load still runs its course, and an advert nobody takes
        // is released with the argument.
        if (onLoaded) onLoaded(std::move(ad), std::move(error));
    };
}

}  // namespace

SimulatedAds::SimulatedAds(SimulatedAdsSettings settings) {
    // Copied out first because the settings are moved away on the next line.
    const bool worker = settings.callbacksOnWorkerThread;
    network_ = SimulatedAdNetwork::create(std::move(settings));
    // From here on a null pointer means that callbacks run inside poll; poll, waitForCallbacks and
    // callbackThreadId all test it.
    if (worker) callbackThread_ = std::make_unique<SimulatedCallbackThread>();
}

// Defined here, where SimulatedCallbackThread is complete; the header only forward-declares it,
// and unique_ptr needs the full type to delete it.
SimulatedAds::~SimulatedAds() = default;

void SimulatedAds::initialize(InitializationHandler onComplete) {
    network_->initialize(std::move(onComplete));
}

void SimulatedAds::loadInterstitial(const std::string& unitId, const AdRequest& request,
                                    LoadHandler<InterstitialAd> onLoaded) {
    network_->load(AdFormat::Interstitial, unitId, request, forward(std::move(onLoaded)));
}

void SimulatedAds::loadRewarded(const std::string& unitId, const AdRequest& request,
                                LoadHandler<RewardedAd> onLoaded) {
    network_->load(AdFormat::Rewarded, unitId, request, forward(std::move(onLoaded)));
}

void SimulatedAds::loadAppOpen(const std::string& unitId, const AdRequest& request,
                               LoadHandler<AppOpenAd> onLoaded) {
    network_->load(AdFormat::AppOpen, unitId, request, forward(std::move(onLoaded)));
}

AdSize SimulatedAds::anchoredAdaptiveBannerSize(int width) const {
    return network_->adaptiveBannerSize(width);
}

std::shared_ptr<BannerView> SimulatedAds::createBannerView(const std::string& unitId, AdSize size,
                                                           AdPosition position) {
    return network_->createBanner(unitId, size, position);
}

void SimulatedAds::runOnMainThread(std::function<void()> work) {
    MainThreadQueue::post(std::move(work));
}

std::vector<SimulatedAds::RequestRecord> SimulatedAds::requests() const {
    return network_->requests();
}

void SimulatedAds::setUnityConsentMetaData(const std::string& key, bool value) {
    network_->setUnityConsentMetaData(key, value);
}

void SimulatedAds::setAppLovinHasUserConsent(bool consent) {
    network_->setAppLovinHasUserConsent(consent);
}

void SimulatedAds::setIronSourceConsent(bool consent) {
    network_->setIronSourceConsent(consent);
}

void SimulatedAds::setTapjoyUserConsent(bool consent) {
    network_->setTapjoyUserConsent(consent);
}

void SimulatedAds::setPangleConsent(bool consent) {
    network_->setPangleConsent(consent);
}

void SimulatedAds::poll(double realTimeSeconds) {
    using Kind = SimulatedAdNetwork::Delivery::Kind;
    // The batch is complete before the first delivery runs, so whatever a callback asks of the
    // network can only show up in a later advance.
    for (SimulatedAdNetwork::Delivery& d : network_->advance(realTimeSeconds)) {
        if (d.kind == Kind::Callback) {
            if (callbackThread_) {
                // The hook below does not wait for posted callbacks, so it may run before one that
                // came earlier in the batch.
                callbackThread_->post(std::move(d.work));
            } else {
                d.work();
            }
            continue;
        }
        std::function<void(bool)> hook;
        {
            // Copied under the lock but called outside it, so a hook may itself call
            // setApplicationPauseHook without deadlocking. Reading it afresh for every delivery
            // lets a replacement take effect within the same batch.
            std::lock_guard lock(hookMutex_);
            hook = pauseHook_;
        }
        if (hook) hook(d.kind == Kind::ApplicationPaused);
    }
}

// An empty function removes the hook. A call that poll has already copied may still run after this
// returns.
void SimulatedAds::setApplicationPauseHook(std::function<void(bool paused)> hook) {
    std::lock_guard lock(hookMutex_);
    pauseHook_ = std::move(hook);
}

void SimulatedAds::waitForCallbacks() {
    if (callbackThread_) callbackThread_->waitUntilIdle();
}

std::optional<std::thread::id> SimulatedAds::callbackThreadId() const {
    if (!callbackThread_) return std::nullopt;
    return callbackThread_->id();
}

bool SimulatedAds::initialized() const {
    return network_->initialized();
}
bool SimulatedAds::isShowing() const {
    return network_->isShowing();
}

// Returns a snapshot, so a caller drawing seconds shown must ask again each frame.
std::optional<SimulatedAds::ShowingInfo> SimulatedAds::currentShowing() const {
    return network_->currentShowing();
}

bool SimulatedAds::closeCurrent() {
    return network_->closeCurrent();
}
bool SimulatedAds::watchToEnd() {
    return network_->watchToEnd();
}
bool SimulatedAds::clickBanner() {
    return network_->clickBanner();
}

std::vector<SimulatedAds::BannerInfo> SimulatedAds::banners() const {
    return network_->banners();
}

void SimulatedAds::setOffline(bool offline) {
    network_->setOffline(offline);
}

void SimulatedAds::setFillRate(AdFormat format, double fillRate) {
    network_->setFillRate(format, fillRate);
}

void SimulatedAds::injectLoadFailure(AdFormat format, const std::string& errorText, int count) {
    network_->injectLoadFailure(format, errorText, count);
}

void SimulatedAds::injectShowFailure(AdFormat format, const std::string& errorText, int count) {
    network_->injectShowFailure(format, errorText, count);
}

std::vector<AdapterStatus> SimulatedAds::adapters() const {
    return network_->adapters();
}

SimulatedAds::ConsentSignals SimulatedAds::consentSignals() const {
    return network_->consentSignals();
}

// Returns a copy; editing it leaves the running simulation unchanged.
SimulatedAdsSettings SimulatedAds::settings() const {
    return network_->settings();
}

}  // namespace engine
