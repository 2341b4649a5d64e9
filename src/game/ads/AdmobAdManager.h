#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/core/Singleton.h"
#include "engine/util/Subscription.h"
#include "game/ads/AdLoadingStatus.h"
#include "game/analytics/AdEventAction.h"
#include "game/analytics/AdEventError.h"
#include "game/analytics/AdEventType.h"
#include "game/analytics/AdsGAEvents.h"
#include "game/core/GameState.h"
#include "engine/services/AdsService.h"
#include "engine/core/Component.h"
#include "engine/util/Multicast.h"
#include "engine/core/Ref.h"

class FirebaseAdmobPaidAdEvents;

// The one advertising component: two interstitial slots, a rewarded slot, a banner and an
// app-open advert behind the mediated ads service. Everything here runs on the main thread;
// service callbacks that arrive on another thread are carried over first.
class AdmobAdManager : public engine::Component, public Singleton<AdmobAdManager> {
public:
    using OnRewardedAdReady = std::function<void()>;
    using OnRewardUser = std::function<void()>;
    using OnAdsInitialized = std::function<void()>;
    using Clock = std::chrono::system_clock;

    using AdsInitializedEvent = engine::Multicast<>;

    // Advert unit ids; empty ones are filled from the settings ("/ads/units/...") on creation.
    std::string appOpenAdID;
    std::string bannerAdID;
    std::string interstitialAdID;
    std::string secondInterstitialAdID;
    std::string rewardedAdID;
    bool IS_ADMOB_INITIALIZED = false;
    bool IS_REWARDED_AD_REQUEST_SEND = false;
    bool IS_IAD_AD_REQUEST_SEND = false;
    bool IS_SecIAD_AD_REQUEST_SEND = false;
    bool IS_BANNER_AD_SHOW = false;
    std::shared_ptr<engine::AppOpenAd> appOpenAd;
    bool IS_APPOPEN_AD_REQUEST_SEND = false;
    Clock::time_point appOpenLoadTime{};
    bool showAppOpenOnLoad = false;
    bool isAppOpenAdShowing = false;
    bool pausedWhileAdShowing = false;
    std::shared_ptr<engine::InterstitialAd> interstitial;
    std::shared_ptr<engine::InterstitialAd> secinterstitial;
    std::shared_ptr<engine::RewardedAd> rewardBasedVideo;
    std::shared_ptr<engine::BannerView> bannerView;
    std::string latestInterstitialError;
    std::string latestSecInterstitialError;
    std::string latestRewardedErrorMessage;
    std::string currentRewardedVideoPlacement = "RewardedPlacemnetTimer";
    engine::Ref<FirebaseAdmobPaidAdEvents> paidEvents;
    static inline OnRewardedAdReady onRewardedAdReadyEvent;
    OnRewardUser onRewardUserEvent;
    std::function<void()> OnRewardedAdDisplayedCallback;
    AdLoadingStatus bAdStatus = AdLoadingStatus::NotLoaded;
    static inline AdsInitializedEvent onAdsInitialized_Event;
    bool isFullScreenAdShowing = false;
    bool isBannerShowing = false;
    static constexpr const char* PREF_LAST_APP_VERSION = "LastAppVersion";

    // The player's consent for the mediated networks: true or false once known, empty while
    // unknown (sent as false). When unset, the consent service's can-request-ads answer.
    static inline std::function<std::optional<bool>()> mediationConsentSource;
    static std::optional<bool> playerConsent();
    // UTC now; tests move it to age the app-open advert.
    std::function<Clock::time_point()> utcClock = [] { return Clock::now(); };

    // Interstitials.
    void LoadInterstitial();
    void Load1stInterstitial();
    void Load2ndInterstitial();
    bool IsInterstitialAdReady() const;
    bool IsSecInterstitialAdReady() const;
    void ShowInterstitial();
    void Show1stInterstitial();
    void Show2ndInterstitial();
    void OnInterstitialFailedToShow(const engine::AdError& error);

    // Rewarded.
    void LoadRewardedVideo();
    bool IsRewardedAdReady() const;
    // The two callbacks run, display first, in the frame after the service reports the reward
    // earned, and never otherwise.
    void ShowRewardedVideo(OnRewardUser _rewardCallback,
                           std::function<void()> OnAdDisplayedCallback);
    // The same, for callbacks of a scene object: they do nothing once `owner` is destroyed.
    void ShowRewardedVideo(engine::Component& owner, OnRewardUser _rewardCallback,
                           std::function<void()> OnAdDisplayedCallback);
    bool IsRewardedAdsRequestInProcess() const { return IS_REWARDED_AD_REQUEST_SEND; }
    bool IsIadAdsRequestInProcess() const { return IS_IAD_AD_REQUEST_SEND; }
    bool IsSecIadAdsRequestInProcess() const { return IS_SecIAD_AD_REQUEST_SEND; }
    void FailedToShowRad(const engine::AdError& error);
    void HandleRewardedAdFailedToShow(const engine::AdError& error);
    void HandleRewardBasedVideoLeftApplication();

    // Banner.
    void LoadBannerAd();
    void ShowBanner();
    void HideBanner();
    void RequestBannerAd();
    void BindBannerEvents() {}
    void HandleOnBannerAdOpened();

    // App-open.
    void LoadAppOpenAd();
    bool IsAppOpenAdReady() const;
    void ShowAppOpenAd();

    // Start-up.
    void Init();
    void AdsInitialized();
    void MediationAdapterConsent(const std::string& AdapterClassname);
    bool IsFirstLaunchOrAppUpdate();
    void OnGameStateChange(GameState state);

    void Log(const std::string& log, bool isDesignEvent);
    static AdEventError getLatestAdError(const std::string& error);
    static AdEventError getLatestAdError(const std::optional<std::string>& error);

    void onCreated() override;
    void onFirstFrame() override;
    void onApplicationPause(bool paused) override;
    void onDestroyed() override;

private:
    struct InterstitialSlot;
    struct RewardHandback;
    static const InterstitialSlot firstSlot_;
    static const InterstitialSlot secondSlot_;

    // Brings a service callback to the manager on the main thread; made on the main thread.
    struct MainThreadHop {
        engine::Ref<AdmobAdManager> manager;
        engine::AdsService* service = nullptr;
        std::thread::id mainThread;
        // At once when already on the main thread, else in the next frame.
        void now(std::function<void(AdmobAdManager&)> work) const;
        void nextFrame(std::function<void(AdmobAdManager&)> work) const;
    };
    MainThreadHop hop();

    void loadInterstitialSlot(const InterstitialSlot& slot);
    void showInterstitialSlot(const InterstitialSlot& slot);
    bool slotReady(const InterstitialSlot& slot) const;
    void interstitialLoaded(const InterstitialSlot& slot,
                            std::shared_ptr<engine::InterstitialAd> ad,
                            std::optional<engine::AdError> error);
    void bindInterstitial(const InterstitialSlot& slot,
                          const std::shared_ptr<engine::InterstitialAd>& ad);

    void rewardedLoaded(std::shared_ptr<engine::RewardedAd> ad,
                        std::optional<engine::AdError> error);
    void BindRewardedEvents(const std::shared_ptr<engine::RewardedAd>& rewardBasedVideos);
    void showRewarded(std::shared_ptr<RewardHandback> handback);
    void giveReward(const std::shared_ptr<RewardHandback>& handback);

    void bannerLoaded(const std::shared_ptr<engine::BannerView>& view);
    void bannerLoadFailed(const std::shared_ptr<engine::BannerView>& view,
                          const engine::AdError& error);
    void bannerClicked(const std::shared_ptr<engine::BannerView>& view);
    void bannerClosed(const std::shared_ptr<engine::BannerView>& view);
    void retireBanner(const std::shared_ptr<engine::BannerView>& view);

    void appOpenLoaded(std::shared_ptr<engine::AppOpenAd> ad, std::optional<engine::AdError> error);
    void BindAppOpenEvents(const std::shared_ptr<engine::AppOpenAd>& ad);
    void appOpenGone(const std::shared_ptr<engine::FullScreenAd>& ad);
    void dropIfRetired(const std::shared_ptr<engine::FullScreenAd>& ad);

    void initializationComplete(const std::vector<engine::AdapterStatus>& adapters);

    // A slot's handle is replaced or dropped; an advert on screen lives until it closes.
    void retire(const std::shared_ptr<engine::FullScreenAd>& ad);
    void putOnScreen(const std::shared_ptr<engine::FullScreenAd>& ad);
    // The advert has closed or failed to show.
    void offScreen(const std::shared_ptr<engine::FullScreenAd>& ad);
    bool holdsInSlot(const engine::FullScreenAd* ad) const;
    bool onScreen(const std::shared_ptr<engine::FullScreenAd>& ad) const;
    void refreshFullScreenFlag();
    FirebaseAdmobPaidAdEvents* paidRelay();
    bool removeAds() const;

    engine::AdsService* ads_ = nullptr;
    engine::Subscription gameStateSubscription_;
    // Full-screen adverts the game asked to show and has not yet heard closed or failed.
    std::vector<std::shared_ptr<engine::FullScreenAd>> adsOnScreen_;
    // The banner whose advertiser page the player opened, until it closes.
    std::shared_ptr<engine::BannerView> bannerOnScreen_;
    std::shared_ptr<RewardHandback> currentHandback_;
};
