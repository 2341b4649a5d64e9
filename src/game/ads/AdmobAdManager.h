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
#include "game/ads/AdSlotHost.h"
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
// app-open advert behind the mediated ads service, one slot class each; the slots reach it only
// as their AdSlotHost. Everything here runs on the main thread; service callbacks that arrive on
// another thread are carried over first.
class AdmobAdManager : public engine::Component,
                       public Singleton<AdmobAdManager>,
                       private AdSlotHost {
public:
    using OnRewardUser = RewardedAdSlot::OnRewardUser;
    using Clock = AdSlotHost::Clock;

    // Advert unit ids; empty ones are filled from the settings ("/ads/units/...") on creation.
    std::string appOpenAdID;
    std::string bannerAdID;
    std::string interstitialAdID;
    std::string secondInterstitialAdID;
    std::string rewardedAdID;
    bool IS_ADMOB_INITIALIZED = false;
    engine::Ref<FirebaseAdmobPaidAdEvents> paidEvents;
    // Raised after every rewarded load that brought an advert.
    engine::Multicast<> onRewardedAdReadyEvent;
    // Raised once, after the service initialisation and before the app-open load.
    engine::Multicast<> onAdsInitialized_Event;
    bool isFullScreenAdShowing = false;
    static constexpr const char* PREF_LAST_APP_VERSION = "LastAppVersion";

    // Each slot's state as the rest of the game may read it.
    const InterstitialAdSlot& firstInterstitialSlot() const { return firstInterstitial_; }
    const InterstitialAdSlot& secondInterstitialSlot() const { return secondInterstitial_; }
    const RewardedAdSlot& rewardedSlot() const { return rewarded_; }
    const BannerAdSlot& bannerSlot() const { return banner_; }
    const AppOpenAdSlot& appOpenSlot() const { return appOpen_; }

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
    bool IsRewardedAdsRequestInProcess() const { return rewarded_.inFlight; }
    bool IsIadAdsRequestInProcess() const { return firstInterstitial_.inFlight; }
    bool IsSecIadAdsRequestInProcess() const { return secondInterstitial_.inFlight; }
    void FailedToShowRad(const engine::AdError& error);
    void HandleRewardedAdFailedToShow(const engine::AdError& error);
    void HandleRewardBasedVideoLeftApplication();

    // Banner.
    void LoadBannerAd();
    void ShowBanner();
    void HideBanner();
    void RequestBannerAd();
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
    void initializationComplete(const std::vector<engine::AdapterStatus>& adapters);
    // The consent step has settled: start the adverts, or not for this run.
    void consentAllows(bool allowed);
    // The player's answer changed: each network hears the new one.
    void resendConsent();

    // What the slots ask of the manager.
    engine::Component& lifetime() override { return *this; }
    engine::AdsService* service() const override { return ads_; }
    bool initialised() const override { return IS_ADMOB_INITIALIZED; }
    bool removeAds() const override;
    engine::AdRequest adRequest() const override;
    Clock::time_point utcNow() const override { return utcClock(); }
    FirebaseAdmobPaidAdEvents* paidRelay() override;
    bool fullScreenAdShowing() const override { return isFullScreenAdShowing; }
    void retire(const std::shared_ptr<engine::FullScreenAd>& ad) override;
    void dropIfRetired(const std::shared_ptr<engine::FullScreenAd>& ad) override;
    void putOnScreen(const std::shared_ptr<engine::FullScreenAd>& ad) override;
    void offScreen(const std::shared_ptr<engine::FullScreenAd>& ad) override;
    void dropFromScreen(engine::AdFormat format) override;
    void refreshFullScreenFlag() override;
    void rewardedLoaded() override { onRewardedAdReadyEvent.notify(); }

    bool holdsInSlot(const engine::FullScreenAd* ad) const;
    bool onScreen(const std::shared_ptr<engine::FullScreenAd>& ad) const;

    InterstitialAdSlot firstInterstitial_{*this, interstitialAdID};
    SecondInterstitialAdSlot secondInterstitial_{*this, secondInterstitialAdID};
    RewardedAdSlot rewarded_{*this, rewardedAdID};
    BannerAdSlot banner_{*this, bannerAdID};
    AppOpenAdSlot appOpen_{*this, appOpenAdID};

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
