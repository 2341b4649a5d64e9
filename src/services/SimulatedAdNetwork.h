#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/services/AdsService.h"
#include "services/SimulatedAdsSettings.h"

namespace engine {

class SimulatedBannerView;
class SimulatedFullScreenAd;

// The state of the simulated mediated network: requests, loaded adverts, banners, the advert on
// screen. It never reads a clock: time moves only when advance() is given the frame's real
// time, and everything the game is told comes out of advance() as deliveries, so nothing is
// called while the network's lock is held. Every operation is safe from any thread.
class SimulatedAdNetwork : public std::enable_shared_from_this<SimulatedAdNetwork> {
public:
    struct Delivery {
        enum class Kind { Callback, ApplicationPaused, ApplicationResumed };
        Kind kind = Kind::Callback;
        std::function<void()> work;
    };

    struct ShowingInfo {
        AdFormat format = AdFormat::Interstitial;  // Banner: the page opened by a banner tap
        std::string unitId;
        std::string adapterClassName;
        // As the advert's request asked.
        bool nonPersonalised = false;
        bool opened = false;  // the opened report has gone out
        double secondsShown = 0.0;
        double lengthSeconds = 0.0;
        bool watchedToEnd = false;
        bool rewardEarned = false;
    };

    struct BannerInfo {
        std::string unitId;
        AdSize size;
        AdPosition position = AdPosition::Bottom;
        bool visible = true;
        bool loading = false;
        bool hasCreative = false;
        std::vector<std::string> keywords;  // of the last load request
    };

    struct ConsentSignals {
        std::map<std::string, bool> unityMetaData;
        std::optional<bool> appLovinHasUserConsent;
        std::optional<bool> ironSourceConsent;
        std::optional<bool> tapjoyUserConsent;
        std::optional<bool> pangleConsent;
        // Every signal the game sent, in order.
        int sent = 0;
    };

    // One advert request as the network received it.
    struct RequestRecord {
        AdFormat format = AdFormat::Interstitial;
        std::string unitId;
        bool nonPersonalised = false;
    };

    using FullScreenLoadHandler =
        std::function<void(std::shared_ptr<SimulatedFullScreenAd>, std::optional<AdError>)>;

    static std::shared_ptr<SimulatedAdNetwork> create(SimulatedAdsSettings settings);

    // Error codes follow the texts, so the two always agree.
    static AdError makeError(const std::string& text);

    void initialize(AdsService::InitializationHandler onComplete);
    bool initialized() const;
    void load(AdFormat format, const std::string& unitId, const AdRequest& request,
              FullScreenLoadHandler onLoaded);
    AdSize adaptiveBannerSize(int width) const;
    std::shared_ptr<SimulatedBannerView> createBanner(const std::string& unitId, AdSize size,
                                                      AdPosition position);
    void setUnityConsentMetaData(const std::string& key, bool value);
    void setAppLovinHasUserConsent(bool consent);
    void setIronSourceConsent(bool consent);
    void setTapjoyUserConsent(bool consent);
    void setPangleConsent(bool consent);
    ConsentSignals consentSignals() const;
    // Every load request, banners included, in order.
    std::vector<RequestRecord> requests() const;

    // Moves time to `now` (real seconds; a time earlier than the last is taken as the last) and
    // returns, in order, what the game must be told.
    std::vector<Delivery> advance(double now);

    // For the handles.
    bool canShow(std::uint64_t adId) const;
    void show(std::uint64_t adId);
    void destroy(std::uint64_t adId);
    AdResponseInfo responseInfo(std::uint64_t adId) const;
    void loadBanner(std::uint64_t bannerId, const AdRequest& request);
    void setBannerVisible(std::uint64_t bannerId, bool visible);
    void destroyBanner(std::uint64_t bannerId);
    AdResponseInfo bannerResponseInfo(std::uint64_t bannerId) const;

    // For scripts, the window overlay and tests. The effects of closeCurrent, watchToEnd and
    // clickBanner reach the game at the next advance.
    bool isShowing() const;
    std::optional<ShowingInfo> currentShowing() const;
    bool closeCurrent();
    bool watchToEnd();
    // Taps the displayed banner; false when none is displayed or an advert is on screen.
    bool clickBanner();
    std::vector<BannerInfo> banners() const;
    void setOffline(bool offline);
    void setFillRate(AdFormat format, double fillRate);
    // The next `count` loads (or shows) of the format fail with this error text. An empty text
    // makes a load complete with neither advert nor error.
    void injectLoadFailure(AdFormat format, const std::string& errorText, int count = 1);
    void injectShowFailure(AdFormat format, const std::string& errorText, int count = 1);
    // As initialisation reports them (the settings' list until it has completed).
    std::vector<AdapterStatus> adapters() const;
    SimulatedAdsSettings settings() const;

private:
    explicit SimulatedAdNetwork(SimulatedAdsSettings settings);

    void recordConsent(std::optional<bool>& signal, const char* name, bool consent);

    struct PendingInit {
        std::optional<double> startedAt;
        AdsService::InitializationHandler onComplete;
    };
    struct PendingLoad {
        AdFormat format;
        std::string unitId;
        bool nonPersonalised = false;
        std::optional<double> startedAt;
        FullScreenLoadHandler onLoaded;
    };
    struct AdState {
        AdFormat format;
        std::string unitId;
        bool nonPersonalised = false;
        AdResponseInfo response;
        double expiresAt = 0.0;
        bool shown = false;
        bool destroyed = false;
        std::weak_ptr<SimulatedFullScreenAd> handle;
    };
    struct BannerState {
        BannerInfo info;
        bool destroyed = false;
        std::optional<double> loadStartedAt;
        AdResponseInfo response;
        bool impressionRecorded = false;
        std::optional<double> nextRefreshAt;
        std::weak_ptr<SimulatedBannerView> handle;
    };
    struct ShowState {
        ShowingInfo info;
        std::optional<double> openedAt;
        std::optional<double> endedAt;
        bool watchToEndRequested = false;
        bool closeRequested = false;
        std::shared_ptr<SimulatedFullScreenAd> ad;  // kept alive while on screen
        std::shared_ptr<SimulatedBannerView> banner;
    };

    // All below run with mutex_ held.
    void advanceInit(std::vector<Delivery>& out);
    void advanceLoads(std::vector<Delivery>& out);
    void advanceShowing(std::vector<Delivery>& out);
    void advanceBanners(std::vector<Delivery>& out);
    void prune();
    // Whether a load resolving now fails (injected, offline, no fill). `error` stays empty for
    // an injected failure without an error object.
    bool loadFails(AdFormat format, std::optional<AdError>& error);
    AdResponseInfo newResponse(AdFormat format);
    AdValue drawValue(AdFormat format);
    bool due(std::optional<double>& startedAt, double latency);

    mutable std::mutex mutex_;
    SimulatedAdsSettings settings_;
    std::mt19937 random_;
    std::optional<double> now_;  // empty until the first advance
    std::uint64_t nextId_ = 1;

    std::vector<PendingInit> pendingInits_;
    std::optional<std::vector<AdapterStatus>> reportedAdapters_;
    std::vector<PendingLoad> pendingLoads_;
    std::map<std::uint64_t, AdState> ads_;
    std::map<std::uint64_t, BannerState> banners_;
    std::optional<ShowState> showing_;
    std::vector<Delivery> queued_;  // show failures, told at the next advance
    std::map<AdFormat, std::deque<std::string>> loadFailures_;
    std::map<AdFormat, std::deque<std::string>> showFailures_;
    ConsentSignals consent_;
    std::vector<RequestRecord> requests_;

    void record(AdFormat format, const std::string& unitId, const AdRequest& request);
};

}  // namespace engine
