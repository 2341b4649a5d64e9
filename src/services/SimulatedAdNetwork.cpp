/*
 * Plays the part of an ad network on a clock that moves only when advance is called. Requests,
 * shows, banner changes and test injections just alter state under mutex_; advance then moves that
 * state on and returns the resulting callbacks and pause or resume notices, in order, for the
 * caller to run. The maps of adverts and banners hold weak handles, so an object the game has
 * dropped is forgotten at the end of an advance. One showing_ slot serves both full-screen adverts
 * and clicked banners, so at most one thing covers the game.
 */
#include "services/SimulatedAdNetwork.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "services/SimulatedBannerView.h"
#include "services/SimulatedFullScreenAd.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

constexpr const char* kHouseAdapter = "sim.mediation.house.HouseNetworkAdapter";

using Kind = SimulatedAdNetwork::Delivery::Kind;

// The work runs after advance has returned and released mutex_, so a handler may call back into
// the network.
SimulatedAdNetwork::Delivery callback(std::function<void()> work) {
    return {Kind::Callback, std::move(work)};
}

}  // namespace

// Banners and adverts are given weak_from_this(), which yields a usable pointer only when a
// shared_ptr owns the network, so instances have to be made here.
std::shared_ptr<SimulatedAdNetwork> SimulatedAdNetwork::create(SimulatedAdsSettings settings) {
    return std::shared_ptr<SimulatedAdNetwork>(new SimulatedAdNetwork(std::move(settings)));
}

// random_ reads settings_.seed after the parameter has been moved from, so settings_ has to be
// initialised first. With the same seed and the same sequence of calls, the fill rolls, adapter
// picks and values repeat.
SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdsSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed) {}

// Exact, case-sensitive match on the name: "NoFill" gives {3, "NoFill"}. An unlisted text such as
// "Timeout" is kept with code 0, the code InternalError also has.
AdError SimulatedAdNetwork::makeError(const std::string& text) {
    constexpr std::array<std::pair<std::string_view, int>, 8> kCodes{{
        {"InternalError", 0},
        {"InvalidRequest", 1},
        {"Offline", 2},
        {"NoFill", 3},
        {"AdAlreadyShown", 4},
        {"AdExpired", 5},
        {"AnotherAdShowing", 6},
        {"AdDestroyed", 7},
    }};
    for (const auto& [name, code] : kCodes) {
        if (text == name) return {code, text};
    }
    return {0, text};
}

// Before the first advance now_ is empty; due() then fills in the start time. Several calls may
// wait at once, and each handler gets its own answer.
void SimulatedAdNetwork::initialize(AdsService::InitializationHandler onComplete) {
    std::lock_guard lock(mutex_);
    pendingInits_.push_back({now_, std::move(onComplete)});
}

// Turns true inside the advance that completes the first request, so slightly before the caller
// runs that request's handler.
bool SimulatedAdNetwork::initialized() const {
    std::lock_guard lock(mutex_);
    return reportedAdapters_.has_value();
}

// Whether the load fills or fails is decided when its latency has passed, so a change of offline
// state, fill rate or injected failures made in between still affects it.
void SimulatedAdNetwork::load(AdFormat format, const std::string& unitId,
                              const AdRequest& request, FullScreenLoadHandler onLoaded) {
    std::lock_guard lock(mutex_);
    record(format, unitId, request);
    pendingLoads_.push_back({format, unitId, request.nonPersonalised, now_, std::move(onLoaded)});
}

// The caller must hold mutex_. Only explicit requests come through here; the automatic refreshes
// in advanceBanners are not added to requests_.
void SimulatedAdNetwork::record(AdFormat format, const std::string& unitId,
                                const AdRequest& request) {
    requests_.push_back({format, unitId, request.nonPersonalised});
    Log::info("ads: " + std::string(adFormatName(format)) + " request for " + unitId +
              (request.nonPersonalised ? ", non-personalised" : ", personalised"));
}

std::vector<SimulatedAdNetwork::RequestRecord> SimulatedAdNetwork::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Height follows width at 1 to 6.4 and is then held within 50 to 90: 360 wide gives 56, while 728
// wide would give 114 and becomes 90. A width of zero or less means the configured screen width.
AdSize SimulatedAdNetwork::adaptiveBannerSize(int width) const {
    std::lock_guard lock(mutex_);
    int w = width > 0 ? width : settings_.screenWidth;
    int h = static_cast<int>(std::lround(w / 6.4));
    return {w, std::clamp(h, 50, 90)};
}

// Banners and full-screen adverts draw ids from the same rising counter, and clickBanner relies on
// a higher id meaning a newer banner. The map keeps only a weak handle, so the returned pointer is
// what keeps the banner in existence.
std::shared_ptr<SimulatedBannerView> SimulatedAdNetwork::createBanner(const std::string& unitId,
                                                                      AdSize size,
                                                                      AdPosition position) {
    std::lock_guard lock(mutex_);
    std::uint64_t id = nextId_++;
    auto view = std::make_shared<SimulatedBannerView>(weak_from_this(), id, size, position);
    BannerState& b = banners_[id];
    b.info.unitId = unitId;
    b.info.size = size;
    b.info.position = position;
    b.handle = view;
    return view;
}

// sent counts calls, not changes: repeating the same value for a key still raises it.
void SimulatedAdNetwork::setUnityConsentMetaData(const std::string& key, bool value) {
    std::lock_guard lock(mutex_);
    consent_.unityMetaData[key] = value;
    ++consent_.sent;
    Log::info("ads: Unity consent metadata " + key + " = " + (value ? "true" : "false"));
}

void SimulatedAdNetwork::setAppLovinHasUserConsent(bool consent) {
    recordConsent(consent_.appLovinHasUserConsent, "AppLovin has-user-consent", consent);
}

void SimulatedAdNetwork::setIronSourceConsent(bool consent) {
    recordConsent(consent_.ironSourceConsent, "IronSource consent", consent);
}

void SimulatedAdNetwork::setTapjoyUserConsent(bool consent) {
    recordConsent(consent_.tapjoyUserConsent, "Tapjoy user consent", consent);
}

void SimulatedAdNetwork::setPangleConsent(bool consent) {
    recordConsent(consent_.pangleConsent, "Pangle consent", consent);
}

// The setters pass a reference into consent_ without locking; the write happens here under mutex_.
// The optional keeps a signal that was not sent apart from one sent as false.
void SimulatedAdNetwork::recordConsent(std::optional<bool>& signal, const char* name,
                                       bool consent) {
    std::lock_guard lock(mutex_);
    signal = consent;
    ++consent_.sent;
    Log::info(std::string("ads: ") + name + " = " + (consent ? "true" : "false"));
}

SimulatedAdNetwork::ConsentSignals SimulatedAdNetwork::consentSignals() const {
    std::lock_guard lock(mutex_);
    return consent_;
}

// Failed shows queued since the last call are delivered first. Initialisation runs before loads so
// that a load finishing in the same call sees the reported adapters, and the showing runs before
// banners so that a close lets an overdue refresh start at once.
std::vector<SimulatedAdNetwork::Delivery> SimulatedAdNetwork::advance(double now) {
    std::lock_guard lock(mutex_);
    // Time never runs backwards: after advance(5), advance(3) leaves the clock at 5.
    now_ = now_ ? std::max(*now_, now) : now;
    std::vector<Delivery> out = std::move(queued_);
    queued_.clear();
    advanceInit(out);
    advanceLoads(out);
    advanceShowing(out);
    advanceBanners(out);
    prune();
    return out;
}

// Needs now_ to be set, which advance does before its steps. The limit is inclusive: a start at 10
// with latency 0.5 is due at exactly 10.5, and a latency of 0 is due in the first advance that
// sees it.
bool SimulatedAdNetwork::due(std::optional<double>& startedAt, double latency) {
    // A request made before the first advance starts its wait there.
    if (!startedAt) startedAt = *now_;
    return *now_ >= *startedAt + latency;
}

void SimulatedAdNetwork::advanceInit(std::vector<Delivery>& out) {
    // The requests stay pending and their handlers are never delivered.
    if (settings_.initFailure == SimulatedAdsSettings::InitFailure::NeverCompletes) return;
    for (auto it = pendingInits_.begin(); it != pendingInits_.end();) {
        if (!due(it->startedAt, settings_.initLatencySeconds)) {
            ++it;
            continue;
        }
        // The first completion fixes the adapter list. Later requests get the same list, even if
        // the offline setting has changed since.
        if (!reportedAdapters_) {
            std::vector<AdapterStatus> adapters = settings_.adapters;
            bool failed =
                settings_.initFailure == SimulatedAdsSettings::InitFailure::AdaptersNotReady;
            if (failed || settings_.offline) {
                for (AdapterStatus& a : adapters) {
                    a.state = AdapterState::NotReady;
                    a.description =
                        settings_.offline ? "Network unavailable." : "Initialization failed.";
                }
            }
            reportedAdapters_ = std::move(adapters);
        }
        out.push_back(
            callback([handler = std::move(it->onComplete), adapters = *reportedAdapters_] {
                if (handler) handler(adapters);
            }));
        it = pendingInits_.erase(it);
    }
}

// Injected failures come first and are used up even while offline. Returning true with error left
// empty is possible: an injected empty text means a failure that carries no error. The random
// generator is touched only when neither an injection nor offline decides the result.
bool SimulatedAdNetwork::loadFails(AdFormat format, std::optional<AdError>& error) {
    auto& injected = loadFailures_[format];
    if (!injected.empty()) {
        std::string text = std::move(injected.front());
        injected.pop_front();
        if (!text.empty()) error = makeError(text);
        return true;
    }
    if (settings_.offline) {
        error = makeError("Offline");
        return true;
    }
    std::uniform_real_distribution<double> roll(0.0, 1.0);
    // The roll lies in [0, 1), so a rate of 0 never fills and 1 always does; at 0.25 a roll of
    // 0.24 fills and 0.25 does not.
    if (roll(random_) < settings_.format(format).fillRate) return false;
    error = makeError("NoFill");
    return true;
}

// Until an initialisation has completed, the adapters come from the settings. Afterwards the
// reported list counts, so adapters reported as not ready leave nothing to pick from.
AdResponseInfo SimulatedAdNetwork::newResponse(AdFormat format) {
    const std::vector<AdapterStatus>& adapters =
        reportedAdapters_ ? *reportedAdapters_ : settings_.adapters;
    std::vector<const AdapterStatus*> ready;
    for (const AdapterStatus& a : adapters) {
        if (a.state == AdapterState::Ready) ready.push_back(&a);
    }
    AdResponseInfo info;
    info.responseId = "sim-" + std::string(adFormatName(format)) + "-" + std::to_string(nextId_);
    if (ready.empty()) {
        // The network's own demand fills when no mediated network can.
        info.mediationAdapterClassName = kHouseAdapter;
    } else {
        // Both ends are inclusive; the empty case above keeps size() - 1 from wrapping round.
        std::uniform_int_distribution<std::size_t> pick(0, ready.size() - 1);
        info.mediationAdapterClassName = ready[pick(random_)]->className;
    }
    return info;
}

// Both limits can be drawn, and the minimum must not exceed the maximum, as the distribution
// requires. Equal limits give a fixed value.
AdValue SimulatedAdNetwork::drawValue(AdFormat format) {
    const SimulatedAdFormatSettings& f = settings_.format(format);
    std::uniform_int_distribution<std::int64_t> micros(f.minValueMicros, f.maxValueMicros);
    return {micros(random_), settings_.currencyCode, f.precision};
}

void SimulatedAdNetwork::advanceLoads(std::vector<Delivery>& out) {
    for (auto it = pendingLoads_.begin(); it != pendingLoads_.end();) {
        if (!due(it->startedAt, settings_.format(it->format).loadLatencySeconds)) {
            ++it;
            continue;
        }
        std::optional<AdError> error;
        if (loadFails(it->format, error)) {
            out.push_back(callback([handler = std::move(it->onLoaded), error] {
                if (handler) handler(nullptr, error);
            }));
        } else {
            // The map entry holds the advert weakly, so the strong pointer captured by the
            // callback keeps it alive until the handler has received it. If the handler does not
            // keep it, a later prune drops the entry.
            std::uint64_t id = nextId_++;
            auto ad = std::make_shared<SimulatedFullScreenAd>(weak_from_this(), id, it->format);
            AdState& state = ads_[id];
            state.format = it->format;
            state.unitId = it->unitId;
            state.nonPersonalised = it->nonPersonalised;
            state.response = newResponse(it->format);
            // Expiry runs from the advance that completed the load, not from the moment the
            // latency ran out.
            state.expiresAt = *now_ + settings_.format(it->format).expirySeconds;
            state.handle = ad;
            out.push_back(callback([handler = std::move(it->onLoaded), ad] {
                if (handler) handler(ad, std::nullopt);
            }));
        }
        it = pendingLoads_.erase(it);
    }
}

// Opening, reaching the end and closing are checked in that order and may all happen in one call,
// so a close requested before the first advance still yields a matched pause and resume. The
// callbacks capture their own strong pointers because showing_ may be reset before they run, and
// they look up the handler when run, so one set late is still found.
void SimulatedAdNetwork::advanceShowing(std::vector<Delivery>& out) {
    if (!showing_) return;
    ShowState& s = *showing_;
    const double now = *now_;
    auto ad = s.ad;
    auto banner = s.banner;
    if (!s.openedAt) {
        s.openedAt = now;
        s.info.opened = true;
        out.push_back({Kind::ApplicationPaused, {}});
        // A clicked banner reports only that it opened; its paid event comes from advanceBanners.
        if (ad) {
            AdValue value = drawValue(s.info.format);
            out.push_back(callback([ad] {
                if (auto h = ad->handlers().opened) h();
            }));
            out.push_back(callback([ad] {
                if (auto h = ad->handlers().impressionRecorded) h();
            }));
            out.push_back(callback([ad, value] {
                if (auto h = ad->handlers().paid) h(value);
            }));
        } else if (banner) {
            out.push_back(callback([banner] {
                if (auto h = banner->handlers().opened) h();
            }));
        }
    }
    s.info.secondsShown = now - *s.openedAt;
    // watchedToEnd lets this happen once per showing. Opened at 10 with length 5, an advance at
    // 15.7 records the end as 15, so an automatic close with a delay of 0.5 already happens in
    // that same call.
    if (!s.info.watchedToEnd &&
        (s.watchToEndRequested || s.info.secondsShown >= s.info.lengthSeconds)) {
        s.info.watchedToEnd = true;
        // A frame that notices late does not make the player close late.
        s.endedAt = s.watchToEndRequested ? now : *s.openedAt + s.info.lengthSeconds;
        // The reward depends on the end alone. Closing early earns none, while a close noticed in
        // the same advance as the end is delivered after the reward.
        if (ad && s.info.format == AdFormat::Rewarded) {
            s.info.rewardEarned = true;
            out.push_back(callback([ad, reward = settings_.reward] {
                if (auto h = ad->handlers().rewardEarned) h(reward);
            }));
        }
    }
    bool playerCloses =
        settings_.autoClose && s.endedAt && now >= *s.endedAt + settings_.autoCloseDelaySeconds;
    if (s.closeRequested || playerCloses) {
        // The game comes back to the foreground before it hears of the close.
        out.push_back({Kind::ApplicationResumed, {}});
        if (ad) {
            out.push_back(callback([ad] {
                if (auto h = ad->handlers().closed) h();
            }));
        } else if (banner) {
            out.push_back(callback([banner] {
                if (auto h = banner->handlers().closed) h();
            }));
        }
        // Has to come last, since s refers into showing_.
        showing_.reset();
    }
}

// For each live banner, finishes a due load, then reports a paid impression, then starts a
// refresh. A creative loaded in this call can therefore be paid for in the same call.
void SimulatedAdNetwork::advanceBanners(std::vector<Delivery>& out) {
    const double now = *now_;
    const double refresh = settings_.bannerRefreshSeconds;
    for (auto& [id, b] : banners_) {
        if (b.destroyed) continue;
        auto view = b.handle.lock();
        if (!view) continue;
        if (b.info.loading && due(b.loadStartedAt, settings_.banner.loadLatencySeconds)) {
            b.info.loading = false;
            b.loadStartedAt.reset();
            std::optional<AdError> error;
            if (loadFails(AdFormat::Banner, error)) {
                // A failed refresh keeps the creative on screen.
                out.push_back(callback([view, error = error.value_or(AdError{})] {
                    if (auto h = view->handlers().loadFailed) h(error);
                }));
            } else {
                b.info.hasCreative = true;
                b.response = newResponse(AdFormat::Banner);
                // Each new creative earns one paid event. A failed load leaves the flag alone, so
                // the old creative is not paid for twice.
                b.impressionRecorded = false;
                out.push_back(callback([view] {
                    if (auto h = view->handlers().loaded) h();
                }));
            }
            // The timer restarts after success and failure alike, counted from this advance: with
            // refresh 30, a load finished at 100 is followed by one starting at 130. A refresh
            // interval of zero or less turns this off.
            b.nextRefreshAt.reset();
            if (refresh > 0.0) b.nextRefreshAt = now + refresh;
        }
        const bool displayed = b.info.visible && b.info.hasCreative;
        // A banner loaded while hidden is paid for in the first advance that finds it visible.
        if (displayed && !b.impressionRecorded) {
            b.impressionRecorded = true;
            out.push_back(callback([view, value = drawValue(AdFormat::Banner)] {
                if (auto h = view->handlers().paid) h(value);
            }));
        }
        // Nothing refreshes while the game is in the background.
        if (displayed && !b.info.loading && !showing_ && b.nextRefreshAt &&
            now >= *b.nextRefreshAt) {
            // A refresh that falls due while the banner is hidden or something is showing keeps
            // its time, and so starts in the first advance after that ends.
            b.info.loading = true;
            b.loadStartedAt = now;
            b.nextRefreshAt.reset();
        }
    }
}

// A destroyed advert stays while the game still holds it, so that show can answer AdDestroyed; a
// destroyed banner goes at once.
void SimulatedAdNetwork::prune() {
    std::erase_if(ads_, [](const auto& entry) { return entry.second.handle.expired(); });
    std::erase_if(banners_, [](const auto& entry) {
        return entry.second.destroyed || entry.second.handle.expired();
    });
}

// Looks only at the advert itself. show can still fail after a true answer, because another
// showing or an injected failure is not considered here.
bool SimulatedAdNetwork::canShow(std::uint64_t adId) const {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(adId);
    if (it == ads_.end() || !now_) return false;
    const AdState& s = it->second;
    return !s.destroyed && !s.shown && *now_ < s.expiresAt;
}

// Calls no handler itself: a failure is queued for the next advance, and a success only fills
// showing_, which that advance then opens. An unknown id or an advert the game has dropped is
// ignored, as there is no object left to tell.
void SimulatedAdNetwork::show(std::uint64_t adId) {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(adId);
    if (it == ads_.end()) return;
    AdState& s = it->second;
    auto ad = s.handle.lock();
    if (!ad) return;
    std::string failure;
    if (s.destroyed) {
        failure = "AdDestroyed";
    } else if (s.shown) {
        failure = "AdAlreadyShown";
    } else if (!now_ || *now_ >= s.expiresAt) {
        failure = "AdExpired";
    } else if (showing_) {
        // The advert is not marked as shown and no injected failure is used up, so it can be shown
        // again once the current showing has closed.
        failure = "AnotherAdShowing";
    } else if (auto& injected = showFailures_[s.format]; !injected.empty()) {
        failure = std::move(injected.front());
        injected.pop_front();
        // The advert is used up, as after a real failed show.
        s.shown = true;
    }
    if (!failure.empty()) {
        queued_.push_back(callback([ad, error = makeError(failure)] {
            if (auto h = ad->handlers().failed) h(error);
        }));
        return;
    }
    s.shown = true;
    ShowState show;
    show.info.format = s.format;
    show.info.unitId = s.unitId;
    show.info.nonPersonalised = s.nonPersonalised;
    show.info.adapterClassName = s.response.mediationAdapterClassName;
    show.info.lengthSeconds = settings_.format(s.format).lengthSeconds;
    // The strong pointer keeps the advert alive until it closes, even if the game lets go of it.
    show.ad = std::move(ad);
    showing_ = std::move(show);
}

// Only blocks later shows; an advert already on screen runs on until it closes.
void SimulatedAdNetwork::destroy(std::uint64_t adId) {
    std::lock_guard lock(mutex_);
    if (auto it = ads_.find(adId); it != ads_.end()) it->second.destroyed = true;
}

AdResponseInfo SimulatedAdNetwork::responseInfo(std::uint64_t adId) const {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(adId);
    return it == ads_.end() ? AdResponseInfo{} : it->second.response;
}

// A second call while a load is pending replaces it: the latency starts again and one result is
// delivered. The refresh timer is cleared, to be set again when this load finishes.
void SimulatedAdNetwork::loadBanner(std::uint64_t bannerId, const AdRequest& request) {
    std::lock_guard lock(mutex_);
    auto it = banners_.find(bannerId);
    if (it == banners_.end() || it->second.destroyed) return;
    BannerState& b = it->second;
    record(AdFormat::Banner, b.info.unitId, request);
    b.info.keywords = request.keywords;
    b.info.loading = true;
    b.loadStartedAt = now_;
    b.nextRefreshAt.reset();
}

void SimulatedAdNetwork::setBannerVisible(std::uint64_t bannerId, bool visible) {
    std::lock_guard lock(mutex_);
    if (auto it = banners_.find(bannerId); it != banners_.end()) it->second.info.visible = visible;
}

// The entry is skipped from now on and erased by the next advance, though callbacks already handed
// out keep the view alive.
void SimulatedAdNetwork::destroyBanner(std::uint64_t bannerId) {
    std::lock_guard lock(mutex_);
    if (auto it = banners_.find(bannerId); it != banners_.end()) it->second.destroyed = true;
}

AdResponseInfo SimulatedAdNetwork::bannerResponseInfo(std::uint64_t bannerId) const {
    std::lock_guard lock(mutex_);
    auto it = banners_.find(bannerId);
    return it == banners_.end() ? AdResponseInfo{} : it->second.response;
}

// True as soon as show or clickBanner is accepted, before the opened callback has been delivered.
bool SimulatedAdNetwork::isShowing() const {
    std::lock_guard lock(mutex_);
    return showing_.has_value();
}

std::optional<SimulatedAdNetwork::ShowingInfo> SimulatedAdNetwork::currentShowing() const {
    std::lock_guard lock(mutex_);
    if (!showing_) return std::nullopt;
    ShowingInfo info = showing_->info;
    if (showing_->openedAt && now_) info.secondsShown = *now_ - *showing_->openedAt;
    return info;
}

// Only leaves a request; the next advance delivers the resume notice and the closed callback.
// False means there was nothing to close.
bool SimulatedAdNetwork::closeCurrent() {
    std::lock_guard lock(mutex_);
    if (!showing_) return false;
    showing_->closeRequested = true;
    return true;
}

// The next advance treats the advert as finished at that moment, with its reward if it is a
// rewarded one. It does not close it: that takes closeCurrent or the automatic close.
bool SimulatedAdNetwork::watchToEnd() {
    std::lock_guard lock(mutex_);
    if (!showing_ || showing_->info.format == AdFormat::Banner) return false;
    showing_->watchToEndRequested = true;
    return true;
}

// The click takes the same slot as a full-screen advert, so until it closes other shows fail and
// banner refreshes wait.
bool SimulatedAdNetwork::clickBanner() {
    std::lock_guard lock(mutex_);
    if (showing_) return false;
    // The newest displayed banner is the one on top.
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
        BannerState& b = it->second;
        auto view = b.handle.lock();
        if (b.destroyed || !view || !b.info.visible || !b.info.hasCreative) continue;
        ShowState show;
        show.info.format = AdFormat::Banner;
        show.info.unitId = b.info.unitId;
        show.info.adapterClassName = b.response.mediationAdapterClassName;
        show.info.lengthSeconds = settings_.banner.lengthSeconds;
        show.banner = std::move(view);
        showing_ = std::move(show);
        return true;
    }
    return false;
}

std::vector<SimulatedAdNetwork::BannerInfo> SimulatedAdNetwork::banners() const {
    std::lock_guard lock(mutex_);
    std::vector<BannerInfo> out;
    for (const auto& [id, b] : banners_) {
        if (!b.destroyed && !b.handle.expired()) out.push_back(b.info);
    }
    return out;
}

// Pending loads feel the change when they fall due; an adapter list already reported stays as it
// was.
void SimulatedAdNetwork::setOffline(bool offline) {
    std::lock_guard lock(mutex_);
    settings_.offline = offline;
}

void SimulatedAdNetwork::setFillRate(AdFormat format, double fillRate) {
    std::lock_guard lock(mutex_);
    settings_.format(format).fillRate = std::clamp(fillRate, 0.0, 1.0);
}

// One entry is used per finished load of the format, in the order added, and banner refreshes use
// them too. A count of zero or less adds nothing.
void SimulatedAdNetwork::injectLoadFailure(AdFormat format, const std::string& errorText,
                                           int count) {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < count; ++i) loadFailures_[format].push_back(errorText);
}

// An entry is used only by a show that passes the other checks. With count 2, the next two such
// shows of the format fail, and each uses up its advert.
void SimulatedAdNetwork::injectShowFailure(AdFormat format, const std::string& errorText,
                                           int count) {
    std::lock_guard lock(mutex_);
    // An empty text would read as no failure at show time.
    const std::string text = errorText.empty() ? "InternalError" : errorText;
    for (int i = 0; i < count; ++i) showFailures_[format].push_back(text);
}

std::vector<AdapterStatus> SimulatedAdNetwork::adapters() const {
    std::lock_guard lock(mutex_);
    return reportedAdapters_ ? *reportedAdapters_ : settings_.adapters;
}

// A copy that includes later changes made through setOffline and setFillRate.
SimulatedAdsSettings SimulatedAdNetwork::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

}  // namespace engine
