#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/AdsService.h"
#include "services/SimulatedAdNetwork.h"
#include "services/SimulatedAdsSettings.h"

namespace engine {

class SimulatedCallbackThread;

// The ads service of the simulation: a mediated network behind the AdsService interface, plus
// the controls a script, the window's advert overlay and tests act through.
//
// The frame loop calls poll once per frame on the main thread; latency, expiry and the time an
// advert has been on screen all count poll's real time. Completions and advert handlers run
// inside poll, or with callbacksOnWorkerThread on a thread of the service; the application
// pause hook always runs inside poll, with true when a full-screen advert (or the page behind a
// banner tap) comes up and false when it goes, just before the game hears of the close.
class SimulatedAds final : public AdsService {
public:
    using ShowingInfo = SimulatedAdNetwork::ShowingInfo;
    using BannerInfo = SimulatedAdNetwork::BannerInfo;
    using ConsentSignals = SimulatedAdNetwork::ConsentSignals;
    using RequestRecord = SimulatedAdNetwork::RequestRecord;

    explicit SimulatedAds(SimulatedAdsSettings settings = {});
    // Never from one of its own callbacks.
    ~SimulatedAds() override;

    SimulatedAds(const SimulatedAds&) = delete;
    SimulatedAds& operator=(const SimulatedAds&) = delete;

    void initialize(InitializationHandler onComplete) override;
    void loadInterstitial(const std::string& unitId, const AdRequest& request,
                          LoadHandler<InterstitialAd> onLoaded) override;
    void loadRewarded(const std::string& unitId, const AdRequest& request,
                      LoadHandler<RewardedAd> onLoaded) override;
    void loadAppOpen(const std::string& unitId, const AdRequest& request,
                     LoadHandler<AppOpenAd> onLoaded) override;
    AdSize anchoredAdaptiveBannerSize(int width) const override;
    std::shared_ptr<BannerView> createBannerView(const std::string& unitId, AdSize size,
                                                 AdPosition position) override;
    // Posts to the main loop's queue.
    void runOnMainThread(std::function<void()> work) override;
    void setUnityConsentMetaData(const std::string& key, bool value) override;
    void setAppLovinHasUserConsent(bool consent) override;
    void setIronSourceConsent(bool consent) override;
    void setTapjoyUserConsent(bool consent) override;
    void setPangleConsent(bool consent) override;

    // Main thread, once per frame, with real seconds since start.
    void poll(double realTimeSeconds);
    void setApplicationPauseHook(std::function<void(bool paused)> hook);
    // With callbacks on the worker thread: blocks until it has run everything poll gave it, so
    // a headless run can stay repeatable. Otherwise returns at once.
    void waitForCallbacks();
    // Empty when callbacks run on the main thread.
    std::optional<std::thread::id> callbackThreadId() const;

    bool initialized() const;
    bool isShowing() const;
    std::optional<ShowingInfo> currentShowing() const;
    // The player closes the advert on screen (or leaves the banner's page); a rewarded advert
    // closed before its end earns nothing. Told to the game at the next poll.
    bool closeCurrent();
    // The advert on screen plays to its end at the next poll (a rewarded one earns its reward).
    bool watchToEnd();
    // Taps the displayed banner; false when none is displayed or an advert is on screen.
    bool clickBanner();
    std::vector<BannerInfo> banners() const;

    void setOffline(bool offline);
    void setFillRate(AdFormat format, double fillRate);
    // The next `count` loads of the format fail with this error text ("NoFill", "Offline",
    // "InternalError", ...); an empty text completes with neither advert nor error.
    void injectLoadFailure(AdFormat format, const std::string& errorText, int count = 1);
    // The next `count` shows of the format fail with this error text.
    void injectShowFailure(AdFormat format, const std::string& errorText, int count = 1);

    // As initialisation reports them (the settings' list until it has completed).
    std::vector<AdapterStatus> adapters() const;
    ConsentSignals consentSignals() const;
    std::vector<RequestRecord> requests() const;
    SimulatedAdsSettings settings() const;

private:
    std::shared_ptr<SimulatedAdNetwork> network_;
    mutable std::mutex hookMutex_;
    std::function<void(bool)> pauseHook_;
    std::unique_ptr<SimulatedCallbackThread> callbackThread_;  // last: stops first
};

}  // namespace engine
