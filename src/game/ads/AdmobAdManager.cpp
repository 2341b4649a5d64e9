#include "game/ads/AdmobAdManager.h"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "game/ads/FirebaseAdmobPaidAdEvents.h"
#include "game/analytics/AdsGA_Helper.h"
#include "game/analytics/GAHandler.h"
#include "game/core/GameStateManager.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/ConsentService.h"
#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/services/Services.h"
#include "engine/data/Settings.h"

using engine::AdError;
using engine::AdsService;
using engine::AdValue;
using engine::AppOpenAd;
using engine::BannerView;
using engine::FullScreenAd;
using engine::InterstitialAd;
using engine::RewardedAd;

namespace {

constexpr std::string_view kNetwork = "admob";
constexpr const char* kRewardedPlacement = "RewardedPlacemnet";
constexpr const char* kRewardedTimer = "RewardedPlacemnetTimer";
constexpr const char* kBannerPlacement = "BannerPlacement";
constexpr const char* kAppOpenPlacement = "AppOpenPlacement";
constexpr const char* kBannerKeyword = "unity-admob-sample";
constexpr auto kAppOpenFreshFor = std::chrono::hours(4);

void info(const std::string& line) {
    engine::Log::info(line);
}

void gaLog(AdsGAEvents event) {
    AdsGA_Helper::GA_Log(event);
}

engine::AnalyticsService::AdAction toService(AdEventAction a) {
    return static_cast<engine::AnalyticsService::AdAction>(static_cast<int>(a));
}
engine::AnalyticsService::AdType toService(AdEventType t) {
    return static_cast<engine::AnalyticsService::AdType>(static_cast<int>(t));
}
engine::AnalyticsService::AdError toService(AdEventError e) {
    return static_cast<engine::AnalyticsService::AdError>(static_cast<int>(e));
}

void adEvent(AdEventAction action, AdEventType type, std::string_view placement) {
    if (auto* a = engine::Services::analytics())
        a->logAdEvent(toService(action), toService(type), kNetwork, placement);
}

void adEvent(AdEventAction action, AdEventType type, std::string_view placement,
             AdEventError error) {
    if (auto* a = engine::Services::analytics())
        a->logAdEventWithError(toService(action), toService(type), kNetwork, placement,
                               toService(error));
}

std::string errorText(const std::optional<AdError>& error) {
    return error ? error->message : std::string();
}

}  // namespace

// The texts, records and fields that tell the two interstitial slots apart.
struct AdmobAdManager::InterstitialSlot {
    std::shared_ptr<InterstitialAd> AdmobAdManager::*handle;
    bool AdmobAdManager::*inFlight;
    std::string AdmobAdManager::*unitId;
    std::string AdmobAdManager::*latestError;
    void (FirebaseAdmobPaidAdEvents::*paid)(const AdValue&);
    const char* tag;
    const char* eventTag;
    const char* placement;
    const char* loadingLine;
    const char* failedName;
    const char* loadedName;
    const char* closedLine;
    AdsGAEvents load, loaded, noInventory, show, willDisplay, displayed, clicked, closed;
};

const AdmobAdManager::InterstitialSlot AdmobAdManager::firstSlot_{
    &AdmobAdManager::interstitial,
    &AdmobAdManager::IS_IAD_AD_REQUEST_SEND,
    &AdmobAdManager::interstitialAdID,
    &AdmobAdManager::latestInterstitialError,
    &FirebaseAdmobPaidAdEvents::InterstitialAd_OnPaidEvent,
    "iad",
    "iAd",
    "InterstitialPlacement",
    "Loading the interstitial ad.",
    "interstitial",
    "Interstitial",
    "GT >> On Ad Clicked",
    AdsGAEvents::LoadInterstitialAd,
    AdsGAEvents::InterstitialAdLoaded,
    AdsGAEvents::InterstitialAdNoInventory,
    AdsGAEvents::ShowInterstitialAd,
    AdsGAEvents::InterstitialAdWillDisplay,
    AdsGAEvents::InterstitialAdDisplayed,
    AdsGAEvents::InterstitialAdClicked,
    AdsGAEvents::InterstitialAdClosed,
};

const AdmobAdManager::InterstitialSlot AdmobAdManager::secondSlot_{
    &AdmobAdManager::secinterstitial,
    &AdmobAdManager::IS_SecIAD_AD_REQUEST_SEND,
    &AdmobAdManager::secondInterstitialAdID,
    &AdmobAdManager::latestSecInterstitialError,
    &FirebaseAdmobPaidAdEvents::InterstitialSecAd_OnPaidEvent,
    "iadSec",
    "iAdSec",
    "SecInterstitialPlacement",
    "Loading the Secinterstitial ad.",
    "Secinterstitial",
    "SecInterstitial",
    "GT >> On SecAd Clicked",
    AdsGAEvents::LoadSecInterstitialAd,
    AdsGAEvents::InterstitialSecAdLoaded,
    AdsGAEvents::InterstitialSecAdNoInventory,
    AdsGAEvents::ShowSecInterstitialAd,
    AdsGAEvents::InterstitialSecAdWillDisplay,
    AdsGAEvents::InterstitialSecAdDisplayed,
    AdsGAEvents::InterstitialSecAdClicked,
    AdsGAEvents::InterstitialSecAdClosed,
};

// The callbacks of one rewarded show. The service's reward report carries its own show's
// pair, so a later show can never be paid for an earlier advert.
struct AdmobAdManager::RewardHandback {
    OnRewardUser reward;
    std::function<void()> displayed;
    bool handedBack = false;
};

// ---------------------------------------------------------------------------------------------
// Events and hops

void AdmobAdManager::MainThreadHop::now(std::function<void(AdmobAdManager&)> work) const {
    if (std::this_thread::get_id() == mainThread) {
        if (AdmobAdManager* m = manager.get()) work(*m);
        return;
    }
    nextFrame(std::move(work));
}

void AdmobAdManager::MainThreadHop::nextFrame(std::function<void(AdmobAdManager&)> work) const {
    if (!service) return;
    service->runOnMainThread([target = manager, work = std::move(work)] {
        if (AdmobAdManager* m = target.get()) work(*m);
    });
}

AdmobAdManager::MainThreadHop AdmobAdManager::hop() {
    return {engine::Ref<AdmobAdManager>(this), ads_, std::this_thread::get_id()};
}

// ---------------------------------------------------------------------------------------------
// Start-up

void AdmobAdManager::onCreated() {
    if (!claimInstance(*this, SingletonScope::Run, SingletonDuplicate::StayInert)) return;
    if (const engine::Settings* settings = engine::Settings::current()) {
        auto fill = [settings](std::string& id, const char* key) {
            if (!id.empty()) return;
            try {
                id = settings->getString(std::string("/ads/units/") + key, "");
            } catch (const engine::SettingsError& e) {
                engine::Log::error(e.what());
            }
            if (id.empty()) engine::Log::warning(std::string("GT >> Admob: no unit id for ") + key);
        };
        fill(appOpenAdID, "appOpen");
        fill(bannerAdID, "banner");
        fill(interstitialAdID, "interstitial");
        fill(secondInterstitialAdID, "secondInterstitial");
        fill(rewardedAdID, "rewarded");
    }
    engine::Ref<AdmobAdManager> self(this);
    gameStateSubscription_ = GameStateManager::OnGameStateChangedEvent.subscribe([self](GameState s) {
        if (AdmobAdManager* m = self.get()) m->OnGameStateChange(s);
    });
}

void AdmobAdManager::onFirstFrame() {
    // A second manager stays inert: the service is initialised once.
    if (Instance != this) return;
    paidEvents = engine().findComponent<FirebaseAdmobPaidAdEvents>();
    Init();
    LoadInterstitial();
    invoke("LoadRewardedVideo", 0.5f);
}

void AdmobAdManager::onDestroyed() {
    if (Instance != this) return;
    releaseInstance(*this);
    gameStateSubscription_.reset();
    // Destroying drops the handlers, so nothing reaches a manager that is gone.
    for (const auto& ad : {std::shared_ptr<FullScreenAd>(interstitial),
                           std::shared_ptr<FullScreenAd>(secinterstitial),
                           std::shared_ptr<FullScreenAd>(rewardBasedVideo),
                           std::shared_ptr<FullScreenAd>(appOpenAd)})
        if (ad) ad->destroy();
    for (const auto& ad : adsOnScreen_) ad->destroy();
    for (const auto& view : {bannerView, bannerOnScreen_})
        if (view) view->destroy();
    interstitial.reset();
    secinterstitial.reset();
    rewardBasedVideo.reset();
    appOpenAd.reset();
    adsOnScreen_.clear();
    bannerView.reset();
    bannerOnScreen_.reset();
    currentHandback_.reset();
}

void AdmobAdManager::OnGameStateChange(GameState) {}

void AdmobAdManager::Init() {
    gaLog(AdsGAEvents::Initializing);
    ads_ = engine::Services::ads();
    if (!ads_) {
        engine::Log::warning("GT >> Admob: no ads service, running without adverts");
        return;
    }
    MainThreadHop h = hop();
    ads_->initialize([h](const std::vector<engine::AdapterStatus>& adapters) {
        h.now([adapters](AdmobAdManager& m) { m.initializationComplete(adapters); });
    });
}

void AdmobAdManager::initializationComplete(const std::vector<engine::AdapterStatus>& adapters) {
    if (IS_ADMOB_INITIALIZED) return;
    info("GT >> Admob:init");
    IS_ADMOB_INITIALIZED = true;
    gaLog(AdsGAEvents::Initialized);
    for (const engine::AdapterStatus& a : adapters) {
        if (a.state == engine::AdapterState::NotReady) {
            info("GT >> Adapter: " + a.description + " not ready.");
        } else if (a.state == engine::AdapterState::Ready) {
            info("GT >> Adapter: " + a.className + " is initialized.");
            MediationAdapterConsent(a.className);
        }
    }
    AdsInitialized();
}

void AdmobAdManager::AdsInitialized() {
    if (!onAdsInitialized_Event.empty()) onAdsInitialized_Event.notify();
    showAppOpenOnLoad = !IsFirstLaunchOrAppUpdate();
    LoadAppOpenAd();
}

void AdmobAdManager::MediationAdapterConsent(const std::string& AdapterClassname) {
    auto has = [&](const char* part) { return AdapterClassname.find(part) != std::string::npos; };
    // What the player decided; unknown counts as no consent.
    const bool consent = playerConsent().value_or(false);
    if (has("tapjoy")) {
        info("GT >> Tapjoy consent is send");
        Log("Admob:Consent:Tapjoy", true);
    } else if (has("unity")) {
        if (ads_) ads_->setUnityConsentMetaData("unity consent", consent);
        info("GT >> UnityAds consent is send");
        Log("Admob:Consent:UnityAds", true);
    } else if (has("applovin")) {
        if (ads_) ads_->setAppLovinHasUserConsent(consent);
        info("GT >> Applovin consent is send");
        Log("Admob:Consent:AppLovin", true);
    } else if (has("ironsource")) {
        if (ads_) ads_->setIronSourceConsent(consent);
        info("GT >> IronSource consent is send");
        Log("Admob:Consent:IronSource", true);
    } else if (has("pangle")) {
        info("GT >> Pangle consent is send");
        Log("Admob:Consent:Pangle", true);
    }
}

std::optional<bool> AdmobAdManager::playerConsent() {
    if (mediationConsentSource) return mediationConsentSource();
    const engine::ConsentService* service = engine::Services::consent();
    if (!service || service->consentStatus() == engine::ConsentStatus::Unknown) return std::nullopt;
    return service->canRequestAds();
}

bool AdmobAdManager::IsFirstLaunchOrAppUpdate() {
    return PreferenceHandler::IsFirstLaunchOrAppUpdate();
}

void AdmobAdManager::Log(const std::string& log, bool isDesignEvent) {
    info(log);
    if (isDesignEvent) GAHandler::LogDesignEvent(log);
}

AdEventError AdmobAdManager::getLatestAdError(const std::string& error) {
    static constexpr std::pair<std::string_view, AdEventError> kErrors[] = {
        {"Unknown", AdEventError::Unknown},
        {"Offline", AdEventError::Offline},
        {"NoFill", AdEventError::NoFill},
        {"InternalError", AdEventError::InternalError},
        {"InvalidRequest", AdEventError::InvalidRequest},
        {"UnableToPrecached", AdEventError::UnableToPrecache},
    };
    for (const auto& [text, value] : kErrors)
        if (error == text) return value;
    return AdEventError::Unknown;
}

AdEventError AdmobAdManager::getLatestAdError(const std::optional<std::string>& error) {
    return error ? getLatestAdError(*error) : AdEventError::Unknown;
}

bool AdmobAdManager::removeAds() const {
    return PreferenceHandler::removeAds();
}

FirebaseAdmobPaidAdEvents* AdmobAdManager::paidRelay() {
    // The relay may live on a scene object that a later scene replaced.
    if (!paidEvents) paidEvents = engine().findComponent<FirebaseAdmobPaidAdEvents>();
    return paidEvents.get();
}

// ---------------------------------------------------------------------------------------------
// Which advert is on screen

bool AdmobAdManager::holdsInSlot(const FullScreenAd* ad) const {
    return ad && (ad == interstitial.get() || ad == secinterstitial.get() ||
                  ad == rewardBasedVideo.get() || ad == appOpenAd.get());
}

bool AdmobAdManager::onScreen(const std::shared_ptr<FullScreenAd>& ad) const {
    return std::find(adsOnScreen_.begin(), adsOnScreen_.end(), ad) != adsOnScreen_.end();
}

void AdmobAdManager::retire(const std::shared_ptr<FullScreenAd>& ad) {
    if (!ad) return;
    // Destroying it now would drop its close report and leave the game thinking it still shows.
    if (onScreen(ad)) return;
    ad->destroy();
}

void AdmobAdManager::dropIfRetired(const std::shared_ptr<FullScreenAd>& ad) {
    if (ad && !holdsInSlot(ad.get())) ad->destroy();
}

void AdmobAdManager::putOnScreen(const std::shared_ptr<FullScreenAd>& ad) {
    // Until the service answers, any show asked for may be the one on screen.
    if (ad && !onScreen(ad)) adsOnScreen_.push_back(ad);
    refreshFullScreenFlag();
}

void AdmobAdManager::offScreen(const std::shared_ptr<FullScreenAd>& ad) {
    std::erase(adsOnScreen_, ad);
    refreshFullScreenFlag();
}

void AdmobAdManager::refreshFullScreenFlag() {
    const bool fullScreen =
        std::any_of(adsOnScreen_.begin(), adsOnScreen_.end(),
                    [](const auto& ad) { return ad->format() != engine::AdFormat::AppOpen; });
    isFullScreenAdShowing = fullScreen || bannerOnScreen_ != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Interstitials

void AdmobAdManager::LoadInterstitial() {
    const bool second = Utilities::is2ndInterstitial;
    Load1stInterstitial();
    if (second) invoke("Load2ndInterstitial", 2.0f);
}

void AdmobAdManager::Load1stInterstitial() {
    loadInterstitialSlot(firstSlot_);
}

void AdmobAdManager::Load2ndInterstitial() {
    loadInterstitialSlot(secondSlot_);
}

bool AdmobAdManager::slotReady(const InterstitialSlot& slot) const {
    const auto& ad = this->*slot.handle;
    return ad && ad->canShow();
}

bool AdmobAdManager::IsInterstitialAdReady() const {
    return slotReady(firstSlot_);
}

bool AdmobAdManager::IsSecInterstitialAdReady() const {
    return slotReady(secondSlot_);
}

void AdmobAdManager::loadInterstitialSlot(const InterstitialSlot& s) {
    if (slotReady(s) || !IS_ADMOB_INITIALIZED || removeAds() || this->*s.inFlight || !ads_) return;
    auto& handle = this->*s.handle;
    if (handle) {
        retire(handle);
        handle.reset();
    }
    info(std::string("GT >> Admob:") + s.tag + ":LoadRequest");
    gaLog(s.load);
    engine::AdRequest request;
    this->*s.inFlight = true;
    info(s.loadingLine);
    adEvent(AdEventAction::Request, AdEventType::Interstitial, s.placement);
    MainThreadHop h = hop();
    const InterstitialSlot* slot = &s;
    ads_->loadInterstitial(
        this->*s.unitId, request,
        [h, slot](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
            h.now([slot, ad = std::move(ad), error = std::move(error)](AdmobAdManager& m) {
                m.interstitialLoaded(*slot, ad, error);
            });
        });
}

void AdmobAdManager::interstitialLoaded(const InterstitialSlot& s,
                                        std::shared_ptr<InterstitialAd> ad,
                                        std::optional<AdError> error) {
    const std::string text = errorText(error);
    if (!ad || error) {
        info(std::string("GT >> Admob:") + s.tag + ":NoInventory :: " + text);
        gaLog(s.noInventory);
        this->*s.inFlight = false;
        info(std::string(s.failedName) + " ad failed to load an ad with error : " + text);
        if (ad) ad->destroy();
        return;
    }
    info(std::string(s.loadedName) + " ad loaded with response : " + ad->responseInfo().toString());
    info(std::string("GT >> Admob:") + s.tag + ":Loaded");
    gaLog(s.loaded);
    adEvent(AdEventAction::Loaded, AdEventType::Interstitial, s.placement);
    this->*s.inFlight = false;
    auto& handle = this->*s.handle;
    if (handle && handle != ad) retire(handle);
    handle = ad;
    bindInterstitial(s, ad);
}

void AdmobAdManager::bindInterstitial(const InterstitialSlot& s,
                                      const std::shared_ptr<InterstitialAd>& ad) {
    MainThreadHop h = hop();
    const InterstitialSlot* slot = &s;
    std::weak_ptr<FullScreenAd> weak = ad;
    ad->setOnFullScreenOpened([h, slot] {
        h.now([slot](AdmobAdManager&) {
            info(std::string("GT >> Admob:") + slot->tag + ":Displayed");
            gaLog(slot->displayed);
            adEvent(AdEventAction::Show, AdEventType::Interstitial, slot->placement);
        });
    });
    ad->setOnFullScreenClosed([h, slot, weak] {
        h.now([slot, weak](AdmobAdManager& m) {
            info(std::string("GT >> Admob:") + slot->tag + ":Closed");
            gaLog(slot->closed);
            info(slot->closedLine);
            auto closed = weak.lock();
            m.offScreen(closed);
            auto& handle = m.*(slot->handle);
            if (closed && handle == closed) handle.reset();
            if (closed) closed->destroy();
        });
    });
    ad->setOnImpressionRecorded([h, slot] {
        h.now([slot](AdmobAdManager&) {
            info(std::string("GT >> Admob:") + slot->tag + ":Clicked");
            gaLog(slot->clicked);
            adEvent(AdEventAction::Clicked, AdEventType::Interstitial, slot->placement);
        });
    });
    ad->setOnPaid([h, slot](const AdValue& value) {
        h.now([slot, value](AdmobAdManager& m) {
            if (FirebaseAdmobPaidAdEvents* relay = m.paidRelay()) (relay->*(slot->paid))(value);
        });
    });
    ad->setOnFullScreenFailed([h, weak](const AdError& error) {
        h.now([weak, error](AdmobAdManager& m) {
            auto failed = weak.lock();
            m.offScreen(failed);
            m.OnInterstitialFailedToShow(error);
            m.dropIfRetired(failed);
        });
    });
}

void AdmobAdManager::ShowInterstitial() {
    if (removeAds() || !IS_ADMOB_INITIALIZED) return;
    if (!IsInterstitialAdReady() && IsSecInterstitialAdReady()) {
        Show2ndInterstitial();
        return;
    }
    Show1stInterstitial();
}

void AdmobAdManager::Show1stInterstitial() {
    showInterstitialSlot(firstSlot_);
}

void AdmobAdManager::Show2ndInterstitial() {
    showInterstitialSlot(secondSlot_);
}

void AdmobAdManager::showInterstitialSlot(const InterstitialSlot& s) {
    if (removeAds() || !IS_ADMOB_INITIALIZED) return;
    if (!slotReady(s)) {
        adEvent(AdEventAction::FailedShow, AdEventType::Interstitial, s.placement,
                getLatestAdError(this->*s.latestError));
        info(std::string("GT >> AdEvent:") + s.eventTag + ":FailedShow");
        return;
    }
    std::shared_ptr<InterstitialAd> ad = this->*s.handle;
    Utilities::isAppOpenAd_NoDisplay = true;
    putOnScreen(ad);
    info(std::string("GT >> Admob:") + s.tag + ":ShowCall");
    gaLog(s.show);
    info(std::string("GT >> Admob:") + s.tag + ":WillDisplay");
    gaLog(s.willDisplay);
    ad->show();
}

void AdmobAdManager::OnInterstitialFailedToShow(const AdError& error) {
    // Both slots report here, under the first slot's placement.
    adEvent(AdEventAction::FailedShow, AdEventType::Interstitial, firstSlot_.placement,
            getLatestAdError(error.message));
    info("GT >> AdEvent:iAd:FailedShow");
}

// ---------------------------------------------------------------------------------------------
// Rewarded

bool AdmobAdManager::IsRewardedAdReady() const {
    return rewardBasedVideo && rewardBasedVideo->canShow();
}

void AdmobAdManager::LoadRewardedVideo() {
    if (IsRewardedAdReady() || !IS_ADMOB_INITIALIZED || IS_REWARDED_AD_REQUEST_SEND || !ads_)
        return;
    info("GT >> Admob:rad:LoadRequest");
    adEvent(AdEventAction::Request, AdEventType::RewardedVideo, kRewardedPlacement);
    gaLog(AdsGAEvents::LoadRewardedAd);
    engine::AdRequest request;
    IS_REWARDED_AD_REQUEST_SEND = true;
    if (rewardBasedVideo) {
        retire(rewardBasedVideo);
        rewardBasedVideo.reset();
    }
    MainThreadHop h = hop();
    ads_->loadRewarded(rewardedAdID, request,
                       [h](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
                           h.now([ad = std::move(ad), error = std::move(error)](AdmobAdManager& m) {
                               m.rewardedLoaded(ad, error);
                           });
                       });
}

void AdmobAdManager::rewardedLoaded(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
    const std::string text = errorText(error);
    if (!ad || error) {
        info("GT >> Admob:rad:NoInventory :: " + text);
        IS_REWARDED_AD_REQUEST_SEND = false;
        gaLog(AdsGAEvents::RewardedAdNoInventory);
        latestRewardedErrorMessage = text;
        info("Rewarded ad failed to load an ad with error : " + text);
        if (ad) ad->destroy();
        return;
    }
    info("Rewarded ad loaded with response : " + ad->responseInfo().toString());
    if (rewardBasedVideo && rewardBasedVideo != ad) retire(rewardBasedVideo);
    rewardBasedVideo = ad;
    BindRewardedEvents(ad);
    info("GT >> Admob:rad:Loaded");
    IS_REWARDED_AD_REQUEST_SEND = false;
    gaLog(AdsGAEvents::RewardedAdLoaded);
    adEvent(AdEventAction::Loaded, AdEventType::RewardedVideo, kRewardedPlacement);
    if (onRewardedAdReadyEvent) onRewardedAdReadyEvent();
}

void AdmobAdManager::BindRewardedEvents(const std::shared_ptr<RewardedAd>& rewardBasedVideos) {
    MainThreadHop h = hop();
    std::weak_ptr<FullScreenAd> weak = rewardBasedVideos;
    rewardBasedVideos->setOnFullScreenOpened([h] {
        h.now([](AdmobAdManager& m) {
            info("GT >> Admob:rad:Displayed");
            gaLog(AdsGAEvents::RewardedAdDisplayed);
            m.currentRewardedVideoPlacement = kRewardedTimer;
            if (auto* a = engine::Services::analytics()) a->startTimer(kRewardedTimer);
        });
    });
    rewardBasedVideos->setOnFullScreenFailed([h, weak](const AdError& error) {
        h.now([weak, error](AdmobAdManager& m) {
            auto failed = weak.lock();
            m.offScreen(failed);
            m.FailedToShowRad(error);
            m.dropIfRetired(failed);
        });
    });
    rewardBasedVideos->setOnFullScreenClosed([h, weak] {
        h.now([weak](AdmobAdManager& m) {
            auto closed = weak.lock();
            m.offScreen(closed);
            info("GT >> Admob:rad:Closed");
            adEvent(AdEventAction::Show, AdEventType::RewardedVideo,
                    m.currentRewardedVideoPlacement);
            m.currentRewardedVideoPlacement.clear();
            gaLog(AdsGAEvents::RewardedAdClosed);
            m.dropIfRetired(closed);
            if (!m.IsRewardedAdReady()) m.LoadRewardedVideo();
            info("GT >> On Ad Clicked");
        });
    });
    rewardBasedVideos->setOnPaid([h](const AdValue& value) {
        h.now([value](AdmobAdManager& m) {
            if (FirebaseAdmobPaidAdEvents* relay = m.paidRelay())
                relay->RewardedAd_OnPaidEvent(value);
        });
    });
}

void AdmobAdManager::ShowRewardedVideo(OnRewardUser _rewardCallback,
                                       std::function<void()> OnAdDisplayedCallback) {
    auto handback = std::make_shared<RewardHandback>();
    handback->reward = std::move(_rewardCallback);
    handback->displayed = std::move(OnAdDisplayedCallback);
    showRewarded(std::move(handback));
}

void AdmobAdManager::ShowRewardedVideo(engine::Component& owner, OnRewardUser _rewardCallback,
                                       std::function<void()> OnAdDisplayedCallback) {
    engine::Ref<engine::Component> ref(&owner);
    auto handback = std::make_shared<RewardHandback>();
    if (_rewardCallback)
        handback->reward = [ref, call = std::move(_rewardCallback)] {
            if (ref) call();
        };
    if (OnAdDisplayedCallback)
        handback->displayed = [ref, call = std::move(OnAdDisplayedCallback)] {
            if (ref) call();
        };
    showRewarded(std::move(handback));
}

void AdmobAdManager::showRewarded(std::shared_ptr<RewardHandback> handback) {
    if (!IsRewardedAdReady()) return;
    info("GT >> Admob:rad:ShowCall");
    gaLog(AdsGAEvents::ShowRewardedAd);
    Utilities::isAppOpenAd_NoDisplay = true;
    putOnScreen(rewardBasedVideo);
    onRewardUserEvent = handback->reward;
    OnRewardedAdDisplayedCallback = handback->displayed;
    currentHandback_ = handback;
    info("GT >> Admob:rad:WillDisplay");
    gaLog(AdsGAEvents::RewardedAdWillDisplay);
    MainThreadHop h = hop();
    rewardBasedVideo->show([h, handback](const engine::AdReward& reward) {
        h.nextFrame([handback](AdmobAdManager& m) { m.giveReward(handback); });
        std::ostringstream line;
        line << "Rewarded ad rewarded the user. Type: " << reward.type
             << ", amount: " << reward.amount << ".";
        info(line.str());
    });
}

void AdmobAdManager::giveReward(const std::shared_ptr<RewardHandback>& handback) {
    if (handback->handedBack) return;
    handback->handedBack = true;
    info("GT >> give reward to user after watching rAd");
    auto displayed = std::move(handback->displayed);
    auto reward = std::move(handback->reward);
    if (currentHandback_ == handback) {
        OnRewardedAdDisplayedCallback = nullptr;
        onRewardUserEvent = nullptr;
        currentHandback_.reset();
    }
    if (displayed) displayed();
    if (reward) reward();
    gaLog(AdsGAEvents::RewardedAdReward);
    adEvent(AdEventAction::RewardReceived, AdEventType::RewardedVideo, kRewardedPlacement);
}

void AdmobAdManager::FailedToShowRad(const AdError& error) {
    adEvent(AdEventAction::FailedShow, AdEventType::RewardedVideo, kRewardedPlacement,
            getLatestAdError(error.message));
    info("GT >> AdEvent:rAd:FailedShow");
}

void AdmobAdManager::HandleRewardedAdFailedToShow(const AdError& error) {
    std::erase_if(adsOnScreen_,
                  [](const auto& ad) { return ad->format() == engine::AdFormat::Rewarded; });
    refreshFullScreenFlag();
    info("GT >> Admob:rad:FailedToShow" + error.message);
}

void AdmobAdManager::HandleRewardBasedVideoLeftApplication() {
    hop().nextFrame([](AdmobAdManager&) {
        info("GT >> On Ad Clicked");
        gaLog(AdsGAEvents::RewardedAdClicked);
    });
}

// ---------------------------------------------------------------------------------------------
// Banner

void AdmobAdManager::RequestBannerAd() {
    if (bannerView) {
        retireBanner(bannerView);
        bannerView.reset();
    }
    if (!ads_) return;
    const engine::AdSize size = ads_->anchoredAdaptiveBannerSize(AdsService::fullWidth);
    bAdStatus = AdLoadingStatus::NotLoaded;
    bannerView = ads_->createBannerView(bannerAdID, size, engine::AdPosition::Bottom);
    MainThreadHop h = hop();
    std::weak_ptr<BannerView> weak = bannerView;
    bannerView->setOnLoaded([h, weak] {
        h.nextFrame([weak](AdmobAdManager& m) {
            if (auto v = weak.lock()) m.bannerLoaded(v);
        });
    });
    bannerView->setOnLoadFailed([h, weak](const AdError& error) {
        h.nextFrame([weak, error](AdmobAdManager& m) {
            if (auto v = weak.lock()) m.bannerLoadFailed(v, error);
        });
    });
    bannerView->setOnFullScreenOpened([h, weak] {
        h.nextFrame([weak](AdmobAdManager& m) {
            if (auto v = weak.lock()) m.bannerClicked(v);
        });
    });
    bannerView->setOnFullScreenClosed([h, weak] {
        h.nextFrame([weak](AdmobAdManager& m) {
            if (auto v = weak.lock()) m.bannerClosed(v);
        });
    });
    bannerView->setOnPaid([h](const AdValue& value) {
        h.nextFrame([value](AdmobAdManager& m) {
            if (FirebaseAdmobPaidAdEvents* relay = m.paidRelay())
                relay->BannerAd_OnPaidEvent(value);
        });
    });
}

void AdmobAdManager::LoadBannerAd() {
    if (removeAds() || !IS_ADMOB_INITIALIZED) return;
    if (!bannerView && bAdStatus != AdLoadingStatus::Loading) RequestBannerAd();
    if (bAdStatus == AdLoadingStatus::Loading || !bannerView) return;
    gaLog(AdsGAEvents::BannerAd_Load);
    engine::AdRequest request;
    request.keywords.push_back(kBannerKeyword);
    bannerView->load(request);
    bAdStatus = AdLoadingStatus::Loading;
    info("GT >> Admob:Banner:LoadRequest");
    adEvent(AdEventAction::Request, AdEventType::Banner, kBannerPlacement);
    info("GT >> AdEvent:bAd:Request");
}

void AdmobAdManager::ShowBanner() {
    if (!bannerView || bAdStatus == AdLoadingStatus::NoInventory) {
        LoadBannerAd();
        return;
    }
    hop().nextFrame([](AdmobAdManager& m) {
        if (m.bAdStatus != AdLoadingStatus::NotLoaded || !m.bannerView) return;
        m.bAdStatus = AdLoadingStatus::Loaded;
        info("GT >> Admob:banner:Loaded");
        gaLog(AdsGAEvents::BannerAd_Loaded);
        adEvent(AdEventAction::Loaded, AdEventType::Banner, kBannerPlacement);
        gaLog(AdsGAEvents::BannerAd_Show);
        adEvent(AdEventAction::Show, AdEventType::Banner, kBannerPlacement);
        m.bannerView->show();
    });
}

void AdmobAdManager::HideBanner() {
    if (bannerView) {
        retireBanner(bannerView);
        bannerView.reset();
    }
    // A load in flight on the destroyed view can never report; left Loading, no banner
    // would be requested again for the rest of the run.
    if (bAdStatus == AdLoadingStatus::Loading) bAdStatus = AdLoadingStatus::NotLoaded;
}

void AdmobAdManager::retireBanner(const std::shared_ptr<BannerView>& view) {
    if (!view) return;
    // The advertiser's page is still open: keep the view until it reports the close.
    if (view == bannerOnScreen_) {
        view->hide();
        return;
    }
    view->destroy();
}

void AdmobAdManager::bannerLoaded(const std::shared_ptr<BannerView>& view) {
    if (view != bannerView) return;
    bAdStatus = AdLoadingStatus::Loaded;
    info("GT >> Admob:banner:Loaded");
    gaLog(AdsGAEvents::BannerAd_Loaded);
    adEvent(AdEventAction::Loaded, AdEventType::Banner, kBannerPlacement);
    gaLog(AdsGAEvents::BannerAd_Show);
    adEvent(AdEventAction::Show, AdEventType::Banner, kBannerPlacement);
    view->show();
}

void AdmobAdManager::bannerLoadFailed(const std::shared_ptr<BannerView>& view,
                                      const AdError& error) {
    if (view != bannerView) return;
    bAdStatus = AdLoadingStatus::NoInventory;
    info("GT >> Admob:banner:NoInventory :: " + error.message);
    gaLog(AdsGAEvents::BannerAd_NoInventory);
}

void AdmobAdManager::bannerClicked(const std::shared_ptr<BannerView>& view) {
    if (view != bannerView) return;
    bAdStatus = AdLoadingStatus::NotLoaded;
    info("GT >> Admob:banner:Clicked");
    gaLog(AdsGAEvents::BannerAd_Clicked);
    Utilities::isAppOpenAd_NoDisplay = true;
    bannerOnScreen_ = view;
    refreshFullScreenFlag();
    adEvent(AdEventAction::Clicked, AdEventType::Banner, kBannerPlacement);
}

void AdmobAdManager::bannerClosed(const std::shared_ptr<BannerView>& view) {
    if (view == bannerOnScreen_) bannerOnScreen_.reset();
    refreshFullScreenFlag();
    info("GT >> Admob:banner:Closed");
    gaLog(AdsGAEvents::BannerAd_Closed);
    info("GT >> AdEvent:bAd:Closed");
    if (view == bannerView) {
        bAdStatus = AdLoadingStatus::NotLoaded;
    } else {
        view->destroy();
    }
}

void AdmobAdManager::HandleOnBannerAdOpened() {
    hop().nextFrame([](AdmobAdManager&) { info("GT >> Admob:banner:LeaveApplication"); });
}

// ---------------------------------------------------------------------------------------------
// App-open

bool AdmobAdManager::IsAppOpenAdReady() const {
    return appOpenAd && appOpenAd->canShow() && utcClock() - appOpenLoadTime < kAppOpenFreshFor;
}

void AdmobAdManager::LoadAppOpenAd() {
    if (IsAppOpenAdReady() || !IS_ADMOB_INITIALIZED || removeAds() || IS_APPOPEN_AD_REQUEST_SEND ||
        !ads_)
        return;
    if (appOpenAd) {
        retire(appOpenAd);
        appOpenAd.reset();
    }
    info("GT >> Admob:appOpen:LoadRequest");
    adEvent(AdEventAction::Request, AdEventType::OfferWall, kAppOpenPlacement);
    gaLog(AdsGAEvents::AppOpenAd_Load);
    engine::AdRequest request;
    IS_APPOPEN_AD_REQUEST_SEND = true;
    MainThreadHop h = hop();
    ads_->loadAppOpen(appOpenAdID, request,
                      [h](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
                          h.now([ad = std::move(ad), error = std::move(error)](AdmobAdManager& m) {
                              m.appOpenLoaded(ad, error);
                          });
                      });
}

void AdmobAdManager::appOpenLoaded(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
    IS_APPOPEN_AD_REQUEST_SEND = false;
    if (!ad || error) {
        info("GT >> Admob:appOpen:NoInventory :: " + errorText(error));
        showAppOpenOnLoad = false;
        if (ad) ad->destroy();
        return;
    }
    info("AppOpen ad loaded with response : " + ad->responseInfo().toString());
    if (appOpenAd && appOpenAd != ad) retire(appOpenAd);
    appOpenAd = ad;
    appOpenLoadTime = utcClock();
    BindAppOpenEvents(ad);
    info("GT >> Admob:appOpen:Loaded");
    adEvent(AdEventAction::Loaded, AdEventType::OfferWall, kAppOpenPlacement);
    gaLog(AdsGAEvents::AppOpenAd_Loaded);
    if (showAppOpenOnLoad) {
        showAppOpenOnLoad = false;
        ShowAppOpenAd();
    }
}

void AdmobAdManager::BindAppOpenEvents(const std::shared_ptr<AppOpenAd>& ad) {
    MainThreadHop h = hop();
    std::weak_ptr<FullScreenAd> weak = ad;
    ad->setOnFullScreenOpened(
        [h] { h.now([](AdmobAdManager&) { info("GT >> Admob:appOpen:Opened"); }); });
    ad->setOnImpressionRecorded([h] {
        h.now([](AdmobAdManager&) {
            info("GT >> Admob:appOpen:Clicked");
            adEvent(AdEventAction::Clicked, AdEventType::OfferWall, kAppOpenPlacement);
            gaLog(AdsGAEvents::AppOpenAd_Clicked);
        });
    });
    ad->setOnFullScreenClosed([h, weak] {
        h.now([weak](AdmobAdManager& m) {
            info("GT >> Admob:appOpen:Closed");
            gaLog(AdsGAEvents::AppOpenAd_Closed);
            m.appOpenGone(weak.lock());
            m.LoadAppOpenAd();
        });
    });
    ad->setOnFullScreenFailed([h, weak](const AdError& error) {
        h.now([weak, error](AdmobAdManager& m) {
            info("GT >> Admob:appOpen:FailedToShow :: " + error.message);
            adEvent(AdEventAction::FailedShow, AdEventType::OfferWall, kAppOpenPlacement);
            gaLog(AdsGAEvents::AppOpenAd_FailToShow);
            m.appOpenGone(weak.lock());
            m.LoadAppOpenAd();
        });
    });
    ad->setOnPaid([h](const AdValue& value) {
        h.now([value](AdmobAdManager& m) {
            if (FirebaseAdmobPaidAdEvents* relay = m.paidRelay()) relay->AppOpen_OnPaidEvent(value);
        });
    });
}

void AdmobAdManager::appOpenGone(const std::shared_ptr<FullScreenAd>& ad) {
    isAppOpenAdShowing = false;
    offScreen(ad);
    if (!ad) return;
    if (appOpenAd == ad) appOpenAd.reset();
    ad->destroy();
}

void AdmobAdManager::ShowAppOpenAd() {
    if (removeAds() || !IS_ADMOB_INITIALIZED || isAppOpenAdShowing || isFullScreenAdShowing) return;
    if (!IsAppOpenAdReady()) {
        LoadAppOpenAd();
        return;
    }
    isAppOpenAdShowing = true;
    putOnScreen(appOpenAd);
    info("GT >> Admob:appOpen:Show");
    adEvent(AdEventAction::Show, AdEventType::OfferWall, kAppOpenPlacement);
    gaLog(AdsGAEvents::AppOpenAd_Show);
    appOpenAd->show();
}

void AdmobAdManager::onApplicationPause(bool paused) {
    if (Instance != this) return;
    if (paused) {
        pausedWhileAdShowing = isFullScreenAdShowing;
        return;
    }
    if (pausedWhileAdShowing) {
        pausedWhileAdShowing = false;
        return;
    }
    if (!isFullScreenAdShowing && !isAppOpenAdShowing) ShowAppOpenAd();
}

PH_COMPONENT(AdmobAdManager) {
    t.field("appOpenAdID", &AdmobAdManager::appOpenAdID);
    t.field("bannerAdID", &AdmobAdManager::bannerAdID);
    t.field("interstitialAdID", &AdmobAdManager::interstitialAdID);
    t.field("secondInterstitialAdID", &AdmobAdManager::secondInterstitialAdID);
    t.field("rewardedAdID", &AdmobAdManager::rewardedAdID);
    t.op("LoadInterstitial", &AdmobAdManager::LoadInterstitial);
    t.op("Load1stInterstitial", &AdmobAdManager::Load1stInterstitial);
    t.op("Load2ndInterstitial", &AdmobAdManager::Load2ndInterstitial);
    t.op("ShowInterstitial", &AdmobAdManager::ShowInterstitial);
    t.op("Show1stInterstitial", &AdmobAdManager::Show1stInterstitial);
    t.op("Show2ndInterstitial", &AdmobAdManager::Show2ndInterstitial);
    t.op("LoadRewardedVideo", &AdmobAdManager::LoadRewardedVideo);
    t.op("LoadBannerAd", &AdmobAdManager::LoadBannerAd);
    t.op("ShowBanner", &AdmobAdManager::ShowBanner);
    t.op("HideBanner", &AdmobAdManager::HideBanner);
    t.op("LoadAppOpenAd", &AdmobAdManager::LoadAppOpenAd);
    t.op("ShowAppOpenAd", &AdmobAdManager::ShowAppOpenAd);
}
