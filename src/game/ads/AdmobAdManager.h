#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Singleton.h"
#include "engine/util/Subscription.h"
#include "game/ads/AdLoadingStatus.h"
#include "game/ads/AppOpenAdSlot.h"
#include "game/ads/BannerAdSlot.h"
#include "game/ads/InterstitialAdSlot.h"
#include "game/ads/RewardedAdSlot.h"
#include "game/ads/SecondInterstitialAdSlot.h"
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
// The one advertising component: two interstitial slots, a rewarded slot, a banner and an
// app-open advert behind the mediated ads service, one slot class each. Everything here runs on
// the main thread; service callbacks that arrive on another thread are carried over first.
class AdmobAdManager : public engine::Component, public Singleton<AdmobAdManager> {
    // Declared first: the fields below name the slots' state as the rest of the game reads it.
    InterstitialAdSlot firstInterstitial_{*this};
    SecondInterstitialAdSlot secondInterstitial_{*this};
    RewardedAdSlot rewarded_{*this};
    BannerAdSlot banner_{*this};
    AppOpenAdSlot appOpen_{*this};

public:
    using OnRewardedAdReady = std::function<void()>;
    using OnRewardUser = RewardedAdSlot::OnRewardUser;
    using OnAdsInitialized = std::function<void()>;
    using Clock = AppOpenAdSlot::Clock;

    using AdsInitializedEvent = engine::Multicast<>;

    // Advert unit ids; empty ones are filled from the settings ("/ads/units/...") on creation.
    std::string appOpenAdID;
    std::string bannerAdID;
    std::string interstitialAdID;
    std::string secondInterstitialAdID;
    std::string rewardedAdID;
    bool IS_ADMOB_INITIALIZED = false;
    bool& IS_REWARDED_AD_REQUEST_SEND = rewarded_.inFlight;
    bool& IS_IAD_AD_REQUEST_SEND = firstInterstitial_.inFlight;
    bool& IS_SecIAD_AD_REQUEST_SEND = secondInterstitial_.inFlight;
    bool IS_BANNER_AD_SHOW = false;
    std::shared_ptr<engine::AppOpenAd>& appOpenAd = appOpen_.handle;
    bool& IS_APPOPEN_AD_REQUEST_SEND = appOpen_.inFlight;
    Clock::time_point& appOpenLoadTime = appOpen_.loadTime;
    bool& showAppOpenOnLoad = appOpen_.showOnLoad;
    bool& isAppOpenAdShowing = appOpen_.showing;
    bool& pausedWhileAdShowing = appOpen_.pausedWhileAdShowing;
    std::shared_ptr<engine::InterstitialAd>& interstitial = firstInterstitial_.handle;
    std::shared_ptr<engine::InterstitialAd>& secinterstitial = secondInterstitial_.handle;
    std::shared_ptr<engine::RewardedAd>& rewardBasedVideo = rewarded_.handle;
    std::shared_ptr<engine::BannerView>& bannerView = banner_.view;
    std::string& latestInterstitialError = firstInterstitial_.latestError;
    std::string& latestSecInterstitialError = secondInterstitial_.latestError;
    std::string& latestRewardedErrorMessage = rewarded_.latestErrorMessage;
    std::string& currentRewardedVideoPlacement = rewarded_.currentPlacement;
    engine::Ref<FirebaseAdmobPaidAdEvents> paidEvents;
    // Raised after every rewarded load that brought an advert.
    engine::Multicast<> onRewardedAdReadyEvent;
    OnRewardUser& onRewardUserEvent = rewarded_.onRewardUserEvent;
    std::function<void()>& OnRewardedAdDisplayedCallback = rewarded_.onDisplayedCallback;
    AdLoadingStatus& bAdStatus = banner_.status;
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
    friend class InterstitialAdSlot;
    friend class RewardedAdSlot;
    friend class BannerAdSlot;
    friend class AppOpenAdSlot;

    void initializationComplete(const std::vector<engine::AdapterStatus>& adapters);
    // The consent step has settled: start the adverts, or not for this run.
    void consentAllows(bool allowed);
    // The player's answer changed: each network hears the new one.
    void resendConsent();

    // What every advert request of this run carries.
    engine::AdRequest adRequest() const;

    // A slot's handle is replaced or dropped; an advert on screen lives until it closes.
    void retire(const std::shared_ptr<engine::FullScreenAd>& ad);
    void dropIfRetired(const std::shared_ptr<engine::FullScreenAd>& ad);
    void putOnScreen(const std::shared_ptr<engine::FullScreenAd>& ad);
    // The advert has closed or failed to show.
    void offScreen(const std::shared_ptr<engine::FullScreenAd>& ad);
    void dropFromScreen(engine::AdFormat format);
    bool holdsInSlot(const engine::FullScreenAd* ad) const;
    bool onScreen(const std::shared_ptr<engine::FullScreenAd>& ad) const;
    void refreshFullScreenFlag();
    FirebaseAdmobPaidAdEvents* paidRelay();
    bool removeAds() const;

    engine::AdsService* ads_ = nullptr;
    engine::Subscription gameStateSubscription_;
    engine::Subscription consentGateSubscription_;
    engine::Subscription consentChangeSubscription_;
    // The adapters that reported ready, and the consent they were last told.
    std::vector<std::string> readyAdapters_;
    std::optional<bool> sentConsent_;
    // Full-screen adverts the game asked to show and has not yet heard closed or failed.
    std::vector<std::shared_ptr<engine::FullScreenAd>> adsOnScreen_;
};
