/*
 * Runs the game's adverts from a single instance: it waits for consent, starts the ads service and
 * hands each load or show to the slot for that kind of advert. Control goes from onFirstFrame
 * through consentAllows to Init, and the service's answer comes back to initializationComplete on
 * the main thread. There the ready adapters are told the consent and the app-open advert is
 * requested. The manager also keeps the shared list of full-screen adverts on screen, from which
 * isFullScreenAdShowing is worked out. A later change of consent is sent to the adapters again and
 * passed on to the slots.
 */
#include "game/ads/AdmobAdManager.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/data/Settings.h"
#include "engine/services/ConsentService.h"
#include "engine/services/Services.h"
#include "engine/util/Log.h"
#include "game/ads/AdMainThreadHop.h"
#include "game/ads/AdReport.h"
#include "game/ads/FirebaseAdmobPaidAdEvents.h"
#include "game/analytics/ConsentGate.h"
#include "game/analytics/GAHandler.h"
#include "game/core/GameStateManager.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"

using engine::AdError;
using engine::FullScreenAd;

// ---------------------------------------------------------------------------------------------
// Start-up

void AdmobAdManager::onCreated() {
    // A duplicate leaves before it reads settings or subscribes to anything. The later hooks
    // compare Instance with this for the same reason.
    if (!claimInstance(*this, SingletonScope::Run, SingletonDuplicate::StayInert)) return;
    if (const engine::Settings* settings = engine::Settings::current()) {
        // An id already set on the component wins; settings fill only the empty ones. For the key
        // "banner" the path read is "/ads/units/banner". A settings error is logged and leaves the
        // id empty, so the warning below follows it.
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
        try {
            // The current value doubles as the fallback, so a missing setting changes nothing.
            appOpen_.minimumAwaySeconds = settings->getNumber(
                "/ads/appOpenMinimumAwaySeconds", appOpen_.minimumAwaySeconds);
        } catch (const engine::SettingsError& e) {
            engine::Log::error(e.what());
        }
    }
    // The handlers hold a Ref instead of this, so a call that comes after the manager is gone
    // finds nothing and does nothing.
    engine::Ref<AdmobAdManager> self(this);
    gameStateSubscription_ = GameStateManager::OnGameStateChangedEvent.subscribe([self](GameState s) {
        if (AdmobAdManager* m = self.get()) m->OnGameStateChange(s);
    });
    consentChangeSubscription_ = ConsentGate::OnAnswerChanged.subscribe([self] {
        if (AdmobAdManager* m = self.get()) m->resendConsent();
    });
}

void AdmobAdManager::onFirstFrame() {
    // A second manager stays inert: the service is initialised once.
    if (Instance != this) return;
    paidEvents = engine().findComponent<FirebaseAdmobPaidAdEvents>();
    // There are three outcomes: true starts the adverts, false ends the matter for this run, and
    // no value means the answer is still to come.
    if (std::optional<bool> allowed = ConsentGate::mayStart()) {
        consentAllows(*allowed);
        return;
    }
    // Nothing may reach the ads service before the player has answered.
    AdReport::info("GT >> Admob: waiting for the consent step before initialising");
    engine::Ref<AdmobAdManager> self(this);
    consentGateSubscription_ = ConsentGate::OnSettled.subscribe([self](bool allowed) {
        if (AdmobAdManager* m = self.get()) m->consentAllows(allowed);
    });
}

void AdmobAdManager::consentAllows(bool allowed) {
    // The settled answer is acted on once; dropping the subscription keeps a second one from
    // starting the service again.
    consentGateSubscription_.reset();
    if (!allowed) {
        engine::Log::warning("GT >> Admob: consent does not allow ad requests; no adverts this run");
        return;
    }
    // The start-up of the first frame, counted from here.
    Init();
    // Init has to come first, because it fetches the service that requests go through. The
    // rewarded request follows half a second after the interstitial one.
    LoadInterstitial();
    invoke<&AdmobAdManager::LoadRewardedVideo>(0.5f);
}

void AdmobAdManager::onDestroyed() {
    // A duplicate never claimed the instance, so it must not release it or tear anything down.
    if (Instance != this) return;
    releaseInstance(*this);
    gameStateSubscription_.reset();
    consentGateSubscription_.reset();
    consentChangeSubscription_.reset();
    // Destroying drops the handlers, so nothing reaches a manager that is gone.
    firstInterstitial_.destroyAll();
    secondInterstitial_.destroyAll();
    rewarded_.destroyAll();
    appOpen_.destroyAll();
    // An advert on screen may already have been replaced in its slot, in which case this list is
    // what still leads to it.
    for (const auto& ad : adsOnScreen_) ad->destroy();
    adsOnScreen_.clear();
    banner_.destroyAll();
}

void AdmobAdManager::OnGameStateChange(GameState) {}

void AdmobAdManager::Init() {
    AdReport::design(AdsGAEvents::Initializing);
    ads_ = engine::Services::ads();
    if (!ads_) {
        engine::Log::warning("GT >> Admob: no ads service, running without adverts");
        return;
    }
    // The service may answer on another thread. The hop runs the work at once on the main thread
    // or else in the next frame, which is why the adapter list is copied into it.
    AdMainThreadHop<AdmobAdManager> h(*this, *this, ads_);
    ads_->initialize([h](const std::vector<engine::AdapterStatus>& adapters) {
        h.now([adapters](AdmobAdManager& m) { m.initializationComplete(adapters); });
    });
}

void AdmobAdManager::initializationComplete(const std::vector<engine::AdapterStatus>& adapters) {
    // A repeated answer is ignored; otherwise the adapters would be listed twice and the app-open
    // advert requested again.
    if (IS_ADMOB_INITIALIZED) return;
    AdReport::info("GT >> Admob:init");
    IS_ADMOB_INITIALIZED = true;
    AdReport::design(AdsGAEvents::Initialized);
    for (const engine::AdapterStatus& a : adapters) {
        // An adapter that is not ready is only logged. Ready ones are remembered, since
        // resendConsent goes through that list when the player's answer changes.
        if (a.state == engine::AdapterState::NotReady) {
            AdReport::info("GT >> Adapter: " + a.description + " not ready.");
        } else if (a.state == engine::AdapterState::Ready) {
            AdReport::info("GT >> Adapter: " + a.className + " is initialized.");
            readyAdapters_.push_back(a.className);
            MediationAdapterConsent(a.className);
        }
    }
    AdsInitialized();
}

void AdmobAdManager::AdsInitialized() {
    if (!onAdsInitialized_Event.empty()) onAdsInitialized_Event.notify();
    // Set before the load starts, so the choice is in place however soon the load ends. On a first
    // launch or after an update the advert is loaded without the request to show it on arrival.
    appOpen_.showOnLoad = !IsFirstLaunchOrAppUpdate();
    LoadAppOpenAd();
}

void AdmobAdManager::MediationAdapterConsent(const std::string& AdapterClassname) {
    // The search is case-sensitive and the first match wins: a name containing both "unity" and
    // "ironsource" takes the unity branch, and one with only "Unity" matches none.
    auto has = [&](const char* part) { return AdapterClassname.find(part) != std::string::npos; };
    // What the player decided; unknown counts as no consent.
    const bool consent = playerConsent().value_or(false);
    sentConsent_ = consent;
    if (has("tapjoy")) {
        if (ads_) ads_->setTapjoyUserConsent(consent);
        AdReport::info("GT >> Tapjoy consent is send");
        Log("Admob:Consent:Tapjoy", true);
    } else if (has("unity")) {
        if (ads_) ads_->setUnityConsentMetaData("unity consent", consent);
        AdReport::info("GT >> UnityAds consent is send");
        Log("Admob:Consent:UnityAds", true);
    } else if (has("applovin")) {
        if (ads_) ads_->setAppLovinHasUserConsent(consent);
        AdReport::info("GT >> Applovin consent is send");
        Log("Admob:Consent:AppLovin", true);
    } else if (has("ironsource")) {
        if (ads_) ads_->setIronSourceConsent(consent);
        AdReport::info("GT >> IronSource consent is send");
        Log("Admob:Consent:IronSource", true);
    } else if (has("pangle")) {
        if (ads_) ads_->setPangleConsent(consent);
        AdReport::info("GT >> Pangle consent is send");
        Log("Admob:Consent:Pangle", true);
    }
}

std::optional<bool> AdmobAdManager::playerConsent() {
    // A source set here replaces the consent service entirely, even when it returns no value.
    if (mediationConsentSource) return mediationConsentSource();
    const engine::ConsentService* service = engine::Services::consent();
    if (!service || service->consentStatus() == engine::ConsentStatus::Unknown) return std::nullopt;
    return service->personalDataConsent();
}

void AdmobAdManager::resendConsent() {
    // Unknown and refused compare as equal. After false was sent, a change to unknown does
    // nothing, while a change to true goes on to inform the adapters and the slots.
    if (!IS_ADMOB_INITIALIZED || sentConsent_ == playerConsent().value_or(false)) return;
    for (const std::string& adapter : readyAdapters_) MediationAdapterConsent(adapter);
    // MediationAdapterConsent records this too, but with no ready adapter the loop never runs and
    // the new answer would go unrecorded.
    sentConsent_ = playerConsent().value_or(false);
    // Nothing requested under the earlier answer reaches the player.
    firstInterstitial_.answerChanged();
    secondInterstitial_.answerChanged();
    rewarded_.answerChanged();
    appOpen_.answerChanged();
    banner_.answerChanged();
}

engine::AdRequest AdmobAdManager::adRequest() const {
    engine::AdRequest request;
    // Worked out anew for each request, so a changed answer applies from the next one. Only an
    // explicit yes allows personalised adverts.
    request.nonPersonalised = !playerConsent().value_or(false);
    return request;
}

bool AdmobAdManager::IsFirstLaunchOrAppUpdate() {
    return PreferenceHandler::IsFirstLaunchOrAppUpdate();
}

void AdmobAdManager::Log(const std::string& log, bool isDesignEvent) {
    AdReport::info(log);
    if (isDesignEvent) GAHandler::LogDesignEvent(log);
}

AdEventError AdmobAdManager::getLatestAdError(const std::string& error) {
    return AdReport::latestAdError(error);
}

AdEventError AdmobAdManager::getLatestAdError(const std::optional<std::string>& error) {
    return error ? AdReport::latestAdError(*error) : AdEventError::Unknown;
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
    return firstInterstitial_.holds(ad) || secondInterstitial_.holds(ad) || rewarded_.holds(ad) ||
           appOpen_.holds(ad);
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

// The other half of retire: an advert that lost its slot while on screen is destroyed here. One
// that a slot still holds is left alone.
void AdmobAdManager::dropIfRetired(const std::shared_ptr<FullScreenAd>& ad) {
    if (ad && !holdsInSlot(ad.get())) ad->destroy();
}

// The list shares ownership, so the advert stays alive even if its slot lets go of it. Adding the
// same advert twice leaves one entry.
void AdmobAdManager::putOnScreen(const std::shared_ptr<FullScreenAd>& ad) {
    // Until the service answers, any show asked for may be the one on screen.
    if (ad && !onScreen(ad)) adsOnScreen_.push_back(ad);
    refreshFullScreenFlag();
}

// This removes only the record and its share of ownership; destroying the advert is left to
// dropIfRetired.
void AdmobAdManager::offScreen(const std::shared_ptr<FullScreenAd>& ad) {
    std::erase(adsOnScreen_, ad);
    refreshFullScreenFlag();
}

// Removes every record of one format, for callers that have no particular advert to name.
void AdmobAdManager::dropFromScreen(engine::AdFormat format) {
    std::erase_if(adsOnScreen_, [format](const auto& ad) { return ad->format() == format; });
    refreshFullScreenFlag();
}

void AdmobAdManager::refreshFullScreenFlag() {
    // App-open adverts are on the list but do not raise the flag. A list with just one of them
    // gives false, adding a rewarded advert gives true, and an open banner page gives true by
    // itself. Every change to the list has to be followed by this call.
    const bool fullScreen =
        std::any_of(adsOnScreen_.begin(), adsOnScreen_.end(),
                    [](const auto& ad) { return ad->format() != engine::AdFormat::AppOpen; });
    isFullScreenAdShowing = fullScreen || banner_.onScreen != nullptr;
}

// ---------------------------------------------------------------------------------------------
// The operations, each handed to its slot

void AdmobAdManager::LoadInterstitial() {
    // The setting is read before the first load, so a change made during that load does not affect
    // this call. The second request follows two seconds later.
    const bool second = Utilities::is2ndInterstitial;
    Load1stInterstitial();
    if (second) invoke<&AdmobAdManager::Load2ndInterstitial>(2.0f);
}

void AdmobAdManager::Load1stInterstitial() {
    firstInterstitial_.load();
}

void AdmobAdManager::Load2ndInterstitial() {
    secondInterstitial_.load();
}

bool AdmobAdManager::IsInterstitialAdReady() const {
    return firstInterstitial_.ready();
}

bool AdmobAdManager::IsSecInterstitialAdReady() const {
    return secondInterstitial_.ready();
}

void AdmobAdManager::ShowInterstitial() {
    if (removeAds() || !IS_ADMOB_INITIALIZED) return;
    // The second slot is used only when it alone is ready. With both ready, or neither, the call
    // goes to the first.
    if (!IsInterstitialAdReady() && IsSecInterstitialAdReady()) {
        Show2ndInterstitial();
        return;
    }
    Show1stInterstitial();
}

void AdmobAdManager::Show1stInterstitial() {
    firstInterstitial_.show();
}

void AdmobAdManager::Show2ndInterstitial() {
    secondInterstitial_.show();
}

void AdmobAdManager::OnInterstitialFailedToShow(const AdError& error) {
    InterstitialAdSlot::reportFailedShow(error);
}

void AdmobAdManager::LoadRewardedVideo() {
    rewarded_.load();
}

bool AdmobAdManager::IsRewardedAdReady() const {
    return rewarded_.ready();
}

// These callbacks are tied to no owner, so whatever they capture must live until the slot has
// finished with them. The overload below adds that guard for a component.
void AdmobAdManager::ShowRewardedVideo(OnRewardUser _rewardCallback,
                                       std::function<void()> OnAdDisplayedCallback) {
    rewarded_.show(std::move(_rewardCallback), std::move(OnAdDisplayedCallback));
}

void AdmobAdManager::ShowRewardedVideo(engine::Component& owner, OnRewardUser _rewardCallback,
                                       std::function<void()> OnAdDisplayedCallback) {
    engine::Ref<engine::Component> ref(&owner);
    // An empty callback stays empty instead of becoming a wrapper, so the slot can still tell that
    // none was given. The others check the owner at the moment they are called, because the
    // component may be gone by the time the advert reports.
    OnRewardUser reward;
    std::function<void()> displayed;
    if (_rewardCallback)
        reward = [ref, call = std::move(_rewardCallback)] {
            if (ref) call();
        };
    if (OnAdDisplayedCallback)
        displayed = [ref, call = std::move(OnAdDisplayedCallback)] {
            if (ref) call();
        };
    rewarded_.show(std::move(reward), std::move(displayed));
}

void AdmobAdManager::FailedToShowRad(const AdError& error) {
    rewarded_.failedToShow(error);
}

void AdmobAdManager::HandleRewardedAdFailedToShow(const AdError& error) {
    rewarded_.handleFailedToShow(error);
}

void AdmobAdManager::HandleRewardBasedVideoLeftApplication() {
    rewarded_.leftApplication();
}

void AdmobAdManager::RequestBannerAd() {
    banner_.request();
}

void AdmobAdManager::LoadBannerAd() {
    banner_.load();
}

void AdmobAdManager::ShowBanner() {
    banner_.show();
}

void AdmobAdManager::HideBanner() {
    banner_.hide();
}

void AdmobAdManager::HandleOnBannerAdOpened() {
    banner_.handleOpened();
}

bool AdmobAdManager::IsAppOpenAdReady() const {
    return appOpen_.ready();
}

void AdmobAdManager::LoadAppOpenAd() {
    appOpen_.load();
}

void AdmobAdManager::ShowAppOpenAd() {
    appOpen_.show();
}

void AdmobAdManager::onApplicationPause(bool paused) {
    // An inert duplicate can receive this call as well, and must not pass it to a slot of its own.
    if (Instance != this) return;
    appOpen_.applicationPaused(paused);
}

// The quoted names are independent of the C++ ones. Data that refers to a field or operation goes
// by the string, so renaming a member here must leave its string as it is.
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
