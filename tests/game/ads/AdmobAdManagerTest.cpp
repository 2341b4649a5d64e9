/*
 * Runs the advert manager against simulated advert and consent services and checks what a player,
 * the analytics and the networks would see. A rig supplies the engine, the manager and the
 * recorders; tests ask for an action, step the rig so that the service's reports come in, and then
 * compare slots, flags, events and log lines. Reports are not heard inside the call that caused
 * them, so the number of steps before an expectation matters. The groups go from start-up and
 * consent through the guards to each advert format.
 */
#include "game/ads/AdmobAdManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AdsTestRig.h"
#include "game/analytics/GDPRHandler.h"
#include "game/analytics/UMPConsentManager.h"
#include "game/core/PreferenceHandler.h"
#include "services/SimulatedConsent.h"

using engine::AdFormat;
using AdAction = engine::AnalyticsService::AdAction;
using ServiceAdError = engine::AnalyticsService::AdError;

namespace {

constexpr const char* kIad = "InterstitialPlacement";
constexpr const char* kIadSec = "SecInterstitialPlacement";
// Must match the recorded placement letter for letter; spelled differently here alone, the counts
// that expect a request would find none.
constexpr const char* kRad = "RewardedPlacemnet";
constexpr const char* kBanner = "BannerPlacement";
constexpr const char* kAppOpen = "AppOpenPlacement";

// The service is asked to start but does not report completion, which keeps the manager in the
// state the NotInitialised guard rows need.
engine::SimulatedAdsSettings neverInitialised() {
    auto s = AdsRig::quickSettings();
    s.initFailure = engine::SimulatedAdsSettings::InitFailure::NeverCompletes;
    return s;
}

engine::SimulatedAdsSettings onWorkerThread(bool worker) {
    auto s = AdsRig::quickSettings();
    s.callbacksOnWorkerThread = worker;
    return s;
}

// ---------------------------------------------------------------------------------------------
// Start-up

TEST(AdmobAdManagerStartUp, InitialisesOnceThenRaisesItsEventBeforeTheAppOpenLoad) {
    AdsRig rig;
    std::vector<bool> appOpenInFlightWhenRaised;
    // Stores the app-open state at each raise of the event. The later comparison with a single
    // false therefore proves two things: the event came once, and it came before the app-open
    // load.
    rig.manager->onAdsInitialized_Event.add([&] {
        appOpenInFlightWhenRaised.push_back(AdmobAdManager::Instance->appOpenSlot().inFlight);
    });
    // A second manager in the scene neither replaces the first nor initialises the service.
    auto& other = rig.engine->createObject("OtherManager");
    // Added before start-up so that both managers live through the same first frames; the counts
    // of 1 below would become 2 if this one initialised the service as well.
    auto* second = other.addComponent<AdmobAdManager>();

    rig.startUp();
    AdmobAdManager& m = *rig.manager;
    EXPECT_EQ(AdmobAdManager::Instance, &m);
    EXPECT_NE(AdmobAdManager::Instance, second);
    EXPECT_TRUE(m.IS_ADMOB_INITIALIZED);
    EXPECT_FALSE(second->IS_ADMOB_INITIALIZED);
    EXPECT_EQ(rig.analytics.countDesign("Admob:Initializing"), 1);
    EXPECT_EQ(rig.analytics.countDesign("Admob:Initialized"), 1);
    EXPECT_EQ(appOpenInFlightWhenRaised, std::vector<bool>{false});
    EXPECT_TRUE(m.appOpenSlot().inFlight);
    // The first frame's interstitial load came before the completion and was refused.
    EXPECT_EQ(rig.analytics.countAd(AdAction::Request, kIad), 0);
    EXPECT_TRUE(rig.hasLine("GT >> Admob:init"));
    EXPECT_TRUE(
        rig.hasLine("GT >> Adapter: sim.mediation.tapjoy.TapjoyMediationAdapter is initialized."));
    EXPECT_TRUE(rig.hasLine("GT >> Adapter: Initialization timed out. not ready."));
    EXPECT_EQ(m.interstitialAdID, "ph-test-unit/interstitial-0001");
    EXPECT_EQ(m.rewardedAdID, "ph-test-unit/rewarded-0001");

    // The rewarded load waits half a second after the first frame.
    EXPECT_FALSE(m.rewardedSlot().inFlight);
    // Half a second is exactly the delay of the rewarded load, so the request has gone out but its
    // answer is not yet awaited.
    rig.run(0.5);
    EXPECT_TRUE(m.IsRewardedAdsRequestInProcess());
}

// Matching is by the whole text and its case: "nofill" gives Unknown although "NoFill" is known.
// An absent text also gives Unknown. Note that "UnableToPrecached" is the text that maps to
// UnableToPrecache.
TEST(AdmobAdManagerStartUp, LatestAdErrorMapsExactTextsOnly) {
    const std::pair<std::optional<std::string>, AdEventError> cases[] = {
        {"Unknown", AdEventError::Unknown},
        {"Offline", AdEventError::Offline},
        {"NoFill", AdEventError::NoFill},
        {"InternalError", AdEventError::InternalError},
        {"InvalidRequest", AdEventError::InvalidRequest},
        {"UnableToPrecached", AdEventError::UnableToPrecache},
        {"nofill", AdEventError::Unknown},
        {"", AdEventError::Unknown},
        {std::nullopt, AdEventError::Unknown},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(AdmobAdManager::getLatestAdError(text), expected) << text.value_or("(absent)");
}

// ---------------------------------------------------------------------------------------------
// Consent signals of the mediated networks

struct ConsentCase {
    // Passed as it stands to MediationAdapterConsent, which picks the network from a lower-case
    // piece of it.
    const char* className;
    // With the outer value present and the inner one empty, a source is installed but has no
    // answer yet; the networks must then hear false, just as with no source.
    std::optional<std::optional<bool>> source;  // outer empty: no consent source at all
    const char* designEvent;                    // null: nothing sent
    // The signal each network should have received. Empty means it was told nothing, which differs
    // from false, where it was told that there is no consent.
    std::optional<bool> unity, appLovin, ironSource, tapjoy, pangle;
};

TEST(AdmobAdManagerConsent, FirstMatchingNetworkGetsThePlayersConsent) {
    // Two rows pin down the matching. "unityapplovin" contains two network names, but only Unity
    // gets a signal because the first match ends the search. "UnityAds" with capitals matches
    // nothing, so no signal, event or log line may appear.
    const ConsentCase cases[] = {
        {"com.ads.tapjoy.Adapter", true, "Admob:Consent:Tapjoy", {}, {}, {}, true, {}},
        {"com.ads.unity.Adapter", true, "Admob:Consent:UnityAds", true, {}, {}, {}, {}},
        {"com.ads.applovin.Adapter", false, "Admob:Consent:AppLovin", {}, false, {}, {}, {}},
        {"com.ads.ironsource.Adapter", true, "Admob:Consent:IronSource", {}, {}, true, {}, {}},
        {"com.ads.pangle.Adapter", false, "Admob:Consent:Pangle", {}, {}, {}, {}, false},
        {"com.ads.unityapplovin.Adapter", true, "Admob:Consent:UnityAds", true, {}, {}, {}, {}},
        {"com.ads.UnityAds.Adapter", true, nullptr, {}, {}, {}, {}, {}},
        {"com.ads.mintegral.Adapter", true, nullptr, {}, {}, {}, {}, {}},
        // Not yet known, or no consent service: no consent.
        {"com.ads.applovin.Adapter", std::optional<bool>{}, "Admob:Consent:AppLovin", {}, false,
         {}, {}, {}},
        {"com.ads.ironsource.Adapter", std::nullopt, "Admob:Consent:IronSource", {}, {}, false, {},
         {}},
    };
    for (const ConsentCase& c : cases) {
        SCOPED_TRACE(c.className);
        auto settings = AdsRig::quickSettings();
        // Initialisation sends consent for the adapters it finds. With none configured, the
        // signals read below can only come from the direct call.
        settings.adapters.clear();
        AdsRig rig(settings);
        rig.startUp();
        // When the outer value is empty no source is installed, which leaves the decision to the
        // manager's fallback.
        if (c.source) {
            std::optional<bool> answer = *c.source;
            AdmobAdManager::mediationConsentSource = [answer] { return answer; };
        }
        // Start-up writes lines and events of its own; clearing them lets the checks below demand
        // exact lists instead of searching for entries.
        rig.clearRecords();
        rig.manager->MediationAdapterConsent(c.className);

        const auto signals = rig.sim->consentSignals();
        std::optional<bool> unity;
        if (auto it = signals.unityMetaData.find("unity consent");
            it != signals.unityMetaData.end())
            unity = it->second;
        EXPECT_EQ(unity, c.unity);
        // The size check catches consent written under a second key, which the lookup by name
        // above would miss.
        EXPECT_EQ(signals.unityMetaData.size(), c.unity ? 1u : 0u);
        EXPECT_EQ(signals.appLovinHasUserConsent, c.appLovin);
        EXPECT_EQ(signals.ironSourceConsent, c.ironSource);
        EXPECT_EQ(signals.tapjoyUserConsent, c.tapjoy);
        EXPECT_EQ(signals.pangleConsent, c.pangle);
        const auto events = rig.analytics.designEvents();
        if (c.designEvent) {
            EXPECT_EQ(events, std::vector<std::string>{c.designEvent});
            // The network's own line comes first, then the design event's text (the simulated
            // network's record of the signal aside).
            auto lines = rig.lines();
            std::erase_if(lines, [](const std::string& l) { return l.rfind("ads: ", 0) == 0; });
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[1], c.designEvent);
        } else {
            EXPECT_TRUE(events.empty());
            EXPECT_TRUE(rig.lines().empty());
        }
    }
}

TEST(AdmobAdManagerConsent, WithoutASourceTheConsentServiceDecides) {
    auto settings = AdsRig::quickSettings();
    settings.adapters.clear();
    AdsRig rig(settings);
    rig.startUp();
    engine::SimulatedConsentOptions options;
    options.region = engine::SimulatedConsentOptions::Region::Other;
    engine::SimulatedConsent consent(options);
    engine::Services::setConsent(&consent);
    rig.manager->MediationAdapterConsent("com.ads.applovin.Adapter");
    // The consent service exists but has not been asked for an update yet, so it does not allow
    // requests and the network hears false. After the update and the poll below the same call
    // sends true.
    EXPECT_EQ(rig.sim->consentSignals().appLovinHasUserConsent, false);

    consent.requestConsentInfoUpdate({}, {});
    consent.poll(1.0);
    ASSERT_TRUE(consent.canRequestAds());
    rig.manager->MediationAdapterConsent("com.ads.applovin.Adapter");
    EXPECT_EQ(rig.sim->consentSignals().appLovinHasUserConsent, true);
    // consent was declared after rig and is destroyed first, so it is taken out of Services here;
    // otherwise the rig would be torn down with a dangling pointer registered.
    engine::Services::setConsent(nullptr);
}

TEST(AdmobAdManagerConsent, InitialisationSendsTheConsentKnownAtThatMoment) {
    for (bool consent : {true, false}) {
        AdsRig rig;
        // Set before startUp(), because initialisation reads the source at the moment it signals
        // the networks.
        AdmobAdManager::mediationConsentSource = [consent] { return std::optional<bool>(consent); };
        rig.startUp();
        const auto signals = rig.sim->consentSignals();
        // at() throws when the key is missing, so a signal that was not sent fails the test
        // instead of reading as false.
        EXPECT_EQ(signals.unityMetaData.at("unity consent"), consent);
        EXPECT_EQ(signals.appLovinHasUserConsent, consent);
        EXPECT_EQ(signals.ironSourceConsent, consent);
        EXPECT_EQ(signals.tapjoyUserConsent, consent);
        EXPECT_EQ(signals.pangleConsent, consent);
    }
}

// ---------------------------------------------------------------------------------------------
// Waiting for the consent step

// The ad manager beside the splash's consent step, with the simulated consent service in the
// EEA; both services are polled after each frame.
class ConsentStepRig {
public:
    explicit ConsentStepRig(engine::SimulatedConsentOptions::Region region =
                                engine::SimulatedConsentOptions::Region::EEA) {
        engine::SimulatedConsentOptions o;
        o.region = region;
        consent = std::make_unique<engine::SimulatedConsent>(o);
        // The service is registered before the consent components are created, so they find it
        // from their first frame on.
        engine::Services::setConsent(consent.get());
        engine::Object& step = ads.engine->createObject("Consent");
        step.addComponent<UMPConsentManager>();
        step.addComponent<GDPRHandler>()->umpManager = step.getComponent<UMPConsentManager>();
    }
    ~ConsentStepRig() {
        // The engine goes first, while the consent service is still alive and registered for any
        // component that uses it during teardown. Left to member order, consent would be destroyed
        // before ads, because it is declared later.
        ads.engine.reset();
        engine::Services::setConsent(nullptr);
    }
    void run(double seconds) {
        // The small subtraction absorbs rounding in the summed frame times; without it, a clock
        // that lands a hair below the target would cost one extra step.
        const double end = ads.engine->time().realTime() + seconds - 1e-9;
        while (ads.engine->time().realTime() < end) {
            // The frame runs before the poll, so an answer delivered by the poll is acted on by
            // the game in the next frame at the earliest.
            ads.step();
            consent->poll(ads.engine->time().realTime());
        }
    }
    bool formUp(double within = 5) {
        // Looks again after each 0.1 seconds and stops as soon as a form is pending, so the caller
        // can answer it close to the moment it appeared. A form that is already up returns true
        // without running any time.
        for (double t = 0; t < within && !consent->pendingForm(); t += 0.1) run(0.1);
        return consent->pendingForm().has_value();
    }
    // Every network's last signal, and whether every advert request carried `nonPersonalised`.
    std::vector<std::optional<bool>> signals() const {
        // The order is Unity, AppLovin, ironSource, Tapjoy, Pangle, with an empty entry for a
        // network that has heard nothing. Comparing with five equal values therefore also proves
        // that none was left out.
        const auto s = ads.sim->consentSignals();
        auto unity = s.unityMetaData.find("unity consent");
        return {unity == s.unityMetaData.end() ? std::nullopt : std::optional<bool>(unity->second),
                s.appLovinHasUserConsent, s.ironSourceConsent, s.tapjoyUserConsent,
                s.pangleConsent};
    }
    bool everyRequest(bool nonPersonalised) const {
        const auto requests = ads.sim->requests();
        // An empty list gives false: all_of alone would be true for it, and a test could pass
        // without a single request having been made.
        return !requests.empty() &&
               std::all_of(requests.begin(), requests.end(), [&](const auto& r) {
                   return r.nonPersonalised == nonPersonalised;
               });
    }

    AdsRig ads;
    std::unique_ptr<engine::SimulatedConsent> consent;
};

TEST(AdmobAdManagerConsentStep, NothingReachesTheServiceWhileTheFormWaitsForAnAnswer) {
    ConsentStepRig rig;
    ASSERT_TRUE(rig.formUp());
    // Far longer than the start-up's own delays, so a load or an initialisation that did not wait
    // for the answer would have happened by now.
    rig.run(20);
    EXPECT_FALSE(rig.ads.manager->IS_ADMOB_INITIALIZED);
    EXPECT_FALSE(rig.ads.sim->initialized());
    EXPECT_TRUE(rig.ads.sim->requests().empty());
    // Counts signals sent, so it also catches one whose value would look the same as the default.
    EXPECT_EQ(rig.ads.sim->consentSignals().sent, 0);
    EXPECT_TRUE(rig.ads.hasLine("GT >> Admob: waiting for the consent step before initialising"));
}

TEST(AdmobAdManagerConsentStep, TheAnswerStartsTheAdvertsAndIsWhatTheNetworksHear) {
    struct Case {
        const char* name;
        std::function<void(engine::SimulatedConsent&)> answer;
        bool consented;
    };
    // Managing the options counts as consent only when personalised adverts are accepted there;
    // the limited choice must look like a refusal to the networks.
    const Case cases[] = {
        {"consent", [](auto& c) { c.answerConsent(); }, true},
        {"do not consent", [](auto& c) { c.answerDoNotConsent(); }, false},
        {"manage, limited", [](auto& c) { c.answerManage(false); }, false},
        {"manage, personalised", [](auto& c) { c.answerManage(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsentStepRig rig;
        ASSERT_TRUE(rig.formUp());
        c.answer(*rig.consent);
        rig.run(3);
        EXPECT_TRUE(rig.ads.manager->IS_ADMOB_INITIALIZED);
        EXPECT_EQ(rig.signals(), (std::vector<std::optional<bool>>(5, c.consented)));
        // The start-up's loads follow the answer as they follow a first frame.
        EXPECT_TRUE(rig.ads.manager->IsRewardedAdReady() ||
                    rig.ads.manager->IsRewardedAdsRequestInProcess());
        // The two flags are opposites: with consent, requests must not be marked non-personalised,
        // and without it all of them must be.
        EXPECT_TRUE(rig.everyRequest(!c.consented));
    }
}

TEST(AdmobAdManagerConsentStep, AFailedStepLeavesAdvertsOffForTheRun) {
    ConsentStepRig rig;
    // Injected before the first frame, so the very first update of the consent information fails
    // and no form comes up to be answered.
    rig.consent->injectUpdateError(engine::ConsentError::internetError, "offline");
    rig.run(5);
    EXPECT_FALSE(rig.ads.sim->initialized());
    EXPECT_TRUE(rig.ads.sim->requests().empty());
    EXPECT_TRUE(rig.ads.hasLine(
        "warning: GT >> Admob: consent does not allow ad requests; no adverts this run"));
}

TEST(AdmobAdManagerConsentStep, ANewAnswerThroughThePrivacyOptionsIsSentAgain) {
    ConsentStepRig rig;
    ASSERT_TRUE(rig.formUp());
    rig.consent->answerConsent();
    rig.run(3);
    ASSERT_EQ(rig.signals(), (std::vector<std::optional<bool>>(5, true)));
    // Remembered so that the later sent + 5 shows one fresh signal for each of the five networks;
    // comparing the values alone would not tell a resend from a partial one.
    const int sent = rig.ads.sim->consentSignals().sent;

    ASSERT_NE(GDPRHandler::Instance, nullptr);
    GDPRHandler::Instance->WithdrawConsent();
    ASSERT_TRUE(rig.formUp());
    // The first form was answered, so the one pending now must come from the withdrawal, and its
    // kind confirms that.
    EXPECT_EQ(rig.consent->pendingForm(), engine::SimulatedConsent::FormKind::PrivacyOptions);
    rig.consent->answerDoNotConsent();
    rig.run(2);
    EXPECT_EQ(rig.signals(), (std::vector<std::optional<bool>>(5, false)));
    EXPECT_EQ(rig.ads.sim->consentSignals().sent, sent + 5);
    EXPECT_FALSE(PreferenceHandler::CheckGDPRStatus());
    // Requests from now on are limited ones.
    rig.ads.manager->LoadBannerAd();
    // The newest request is the last in the list; the earlier ones were made with consent and stay
    // there as personalised.
    EXPECT_TRUE(rig.ads.sim->requests().back().nonPersonalised);
}

TEST(AdmobAdManagerConsentStep, AfterAWithdrawalOnlyLimitedAdvertsReachThePlayer) {
    // Withdrawn with the adverts loaded, or while they are still on their way.
    for (double loadedFor : {3.0, 0.6}) {
        SCOPED_TRACE(loadedFor);
        ConsentStepRig rig;
        ASSERT_TRUE(rig.formUp());
        rig.consent->answerConsent();
        AdmobAdManager& m = *rig.ads.manager;
        // Lets the answer reach the manager first, since loads asked for before initialisation are
        // refused.
        rig.run(0.1);
        m.LoadInterstitial();
        m.LoadBannerAd();
        rig.run(loadedFor);
        GDPRHandler::Instance->WithdrawConsent();
        ASSERT_TRUE(rig.formUp());
        rig.consent->answerDoNotConsent();
        // Gives the replacements time to load. The manager has to drop both the personalised
        // adverts it holds and those that arrive after the withdrawal, and then fetch limited
        // ones.
        rig.run(4);

        for (AdFormat format : {AdFormat::Rewarded, AdFormat::Interstitial}) {
            SCOPED_TRACE(engine::adFormatName(format));
            ASSERT_TRUE(format == AdFormat::Rewarded ? m.IsRewardedAdReady()
                                                     : m.IsInterstitialAdReady());
            if (format == AdFormat::Rewarded)
                m.ShowRewardedVideo({}, {});
            else
                m.ShowInterstitial();
            // What counts is the advert on screen, not the request: a personalised advert kept
            // from before the withdrawal would show up here.
            const auto showing = rig.ads.sim->currentShowing();
            ASSERT_TRUE(showing);
            EXPECT_EQ(showing->format, format);
            EXPECT_TRUE(showing->nonPersonalised);
            // Closed so that the screen is free for the next format in the loop.
            rig.ads.sim->closeCurrent();
            rig.run(0.5);
        }
        // The personalised banner must be replaced, not joined by a second one.
        EXPECT_EQ(rig.ads.sim->banners().size(), 1u);
        const auto requests = rig.ads.sim->requests();
        // Searched from the end to find the newest banner request, because the personalised one
        // made before the withdrawal is still earlier in the list.
        const auto banner = std::find_if(requests.rbegin(), requests.rend(), [](const auto& r) {
            return r.format == AdFormat::Banner;
        });
        ASSERT_NE(banner, requests.rend());
        EXPECT_TRUE(banner->nonPersonalised);
    }
}

// ---------------------------------------------------------------------------------------------
// Guards: what each load and show refuses

enum class Condition { None, NotInitialised, RemoveAds, AlreadyLoaded, InFlight };

// One row of the guard table: which operation to call, the state to call it in, and how to see
// whether it went ahead. loaded may be left empty, but not in a row with AlreadyLoaded, where the
// test calls it and an empty std::function would throw.
struct GuardCase {
    const char* name;
    Condition condition;
    // Calls the operation under test.
    std::function<void(AdmobAdManager&)> call;
    // Counts what the operation does when it is not refused.
    std::function<int(AdsRig&)> effect;
    // Brings the slot to "loaded" for the AlreadyLoaded condition.
    std::function<bool(AdmobAdManager&)> loaded;
    bool allowed;
};

// GoogleTest uses this to print the parameter; without it a failing row would be shown as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const GuardCase& c) {
    return os << c.name;
}

int requests(AdsRig& rig, const char* placement) {
    return rig.analytics.countAd(AdAction::Request, placement);
}

const auto kLoadIad = [](AdmobAdManager& m) { m.Load1stInterstitial(); };
const auto kIadRequests = [](AdsRig& r) { return requests(r, kIad); };
const auto kIadLoaded = [](AdmobAdManager& m) { return m.IsInterstitialAdReady(); };
const auto kLoadRad = [](AdmobAdManager& m) { m.LoadRewardedVideo(); };
const auto kRadRequests = [](AdsRig& r) { return requests(r, kRad); };
const auto kRadLoaded = [](AdmobAdManager& m) { return m.IsRewardedAdReady(); };
const auto kLoadBanner = [](AdmobAdManager& m) { m.LoadBannerAd(); };
const auto kBannerRequests = [](AdsRig& r) { return requests(r, kBanner); };
const auto kLoadAppOpen = [](AdmobAdManager& m) { m.LoadAppOpenAd(); };
const auto kAppOpenRequests = [](AdsRig& r) { return requests(r, kAppOpen); };
const auto kAppOpenLoaded = [](AdmobAdManager& m) { return m.IsAppOpenAdReady(); };
const auto kShowIad = [](AdmobAdManager& m) { m.ShowInterstitial(); };
// A refused show records nothing; an allowed one with nothing ready records a failed show.
const auto kIadShowRecords = [](AdsRig& r) {
    // The two counts are added because an allowed show leaves one record or the other, depending
    // on whether an advert was ready.
    return r.analytics.countAd(AdAction::FailedShow, kIad) +
           r.analytics.countDesign("Admob:iAd:ShowCall");
};
const auto kShowAppOpen = [](AdmobAdManager& m) { m.ShowAppOpenAd(); };
const auto kAppOpenShowRecords = [](AdsRig& r) {
    // Going ahead can mean a show call or a request for a new advert, so either one counts as an
    // effect.
    return requests(r, kAppOpen) + r.analytics.countDesign("Admob:AppOpenAd:ShowCall");
};
const auto kShowRad = [](AdmobAdManager& m) { m.ShowRewardedVideo([] {}, [] {}); };
const auto kRadShowRecords = [](AdsRig& r) {
    return r.analytics.countDesign("Admob:rAd:ShowCall");
};

class AdmobAdManagerGuards : public ::testing::TestWithParam<GuardCase> {};

TEST_P(AdmobAdManagerGuards, RefusesSilentlyOrGoesAhead) {
    const GuardCase& c = GetParam();
    // An initialisation that does not finish has to be chosen in the settings, before the rig
    // exists; it cannot be brought about afterwards.
    AdsRig rig(c.condition == Condition::NotInitialised ? neverInitialised()
                                                        : AdsRig::quickSettings());
    AdmobAdManager& m = *rig.manager;
    // Set before start-up so that the automatic loads at start-up meet the switch too.
    if (c.condition == Condition::RemoveAds) rig.setRemoveAds(true);
    rig.startUp();
    // The start-up's own app-open and rewarded requests settle, and their adverts are spent,
    // so that only the condition under test holds.
    rig.run(0.6);
    // The 0.6 seconds just run outlast the half-second delay of the start-up's rewarded load.
    // Without them both slots could look idle here, and that load would go out later, in the
    // middle of the case under test.
    ASSERT_TRUE(rig.runUntil(
        [&] { return !m.appOpenSlot().inFlight && !m.rewardedSlot().inFlight; }));
    // The handle is null when the start-up load was refused or failed, as in the NotInitialised
    // and RemoveAds rows for the app-open advert.
    if (m.appOpenSlot().handle) m.appOpenSlot().handle->destroy();
    if (m.rewardedSlot().handle) m.rewardedSlot().handle->destroy();
    // For AlreadyLoaded the operation is called and its load awaited. For InFlight it is called
    // without a step afterwards, so the second call finds the request still open.
    if (c.condition == Condition::AlreadyLoaded) {
        c.call(m);
        ASSERT_TRUE(rig.runUntil([&] { return c.loaded(m); }));
    } else if (c.condition == Condition::InFlight) {
        c.call(m);
    }
    // Taken after the preparation so that the preparing call does not count. In iadLoadInFlight
    // that call raises the count by one before this line, the second call adds nothing, and the
    // comparison gives false as the row expects.
    const int before = c.effect(rig);
    c.call(m);
    EXPECT_EQ(c.effect(rig) > before, c.allowed);
}

// Removed adverts block the interstitial, banner and app-open rows, while radLoadRemoveAds is
// allowed. The row name becomes part of the test name, so it must be unique and use only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, AdmobAdManagerGuards,
    ::testing::Values(
        GuardCase{"iadLoad", Condition::None, kLoadIad, kIadRequests, kIadLoaded, true},
        GuardCase{"iadLoadNotInitialised", Condition::NotInitialised, kLoadIad, kIadRequests,
                  kIadLoaded, false},
        GuardCase{"iadLoadRemoveAds", Condition::RemoveAds, kLoadIad, kIadRequests, kIadLoaded,
                  false},
        GuardCase{"iadLoadLoaded", Condition::AlreadyLoaded, kLoadIad, kIadRequests, kIadLoaded,
                  false},
        GuardCase{"iadLoadInFlight", Condition::InFlight, kLoadIad, kIadRequests, kIadLoaded,
                  false},
        GuardCase{"radLoad", Condition::None, kLoadRad, kRadRequests, kRadLoaded, true},
        GuardCase{"radLoadNotInitialised", Condition::NotInitialised, kLoadRad, kRadRequests,
                  kRadLoaded, false},
        GuardCase{"radLoadRemoveAds", Condition::RemoveAds, kLoadRad, kRadRequests, kRadLoaded,
                  true},
        GuardCase{"radLoadLoaded", Condition::AlreadyLoaded, kLoadRad, kRadRequests, kRadLoaded,
                  false},
        GuardCase{"radLoadInFlight", Condition::InFlight, kLoadRad, kRadRequests, kRadLoaded,
                  false},
        GuardCase{"bannerLoad", Condition::None, kLoadBanner, kBannerRequests, {}, true},
        GuardCase{"bannerLoadNotInitialised",
                  Condition::NotInitialised,
                  kLoadBanner,
                  kBannerRequests,
                  {},
                  false},
        GuardCase{
            "bannerLoadRemoveAds", Condition::RemoveAds, kLoadBanner, kBannerRequests, {}, false},
        GuardCase{
            "bannerLoadLoading", Condition::InFlight, kLoadBanner, kBannerRequests, {}, false},
        GuardCase{"appOpenLoad", Condition::None, kLoadAppOpen, kAppOpenRequests, kAppOpenLoaded,
                  true},
        GuardCase{"appOpenLoadNotInitialised", Condition::NotInitialised, kLoadAppOpen,
                  kAppOpenRequests, kAppOpenLoaded, false},
        GuardCase{"appOpenLoadRemoveAds", Condition::RemoveAds, kLoadAppOpen, kAppOpenRequests,
                  kAppOpenLoaded, false},
        GuardCase{"appOpenLoadFresh", Condition::AlreadyLoaded, kLoadAppOpen, kAppOpenRequests,
                  kAppOpenLoaded, false},
        GuardCase{"appOpenLoadInFlight", Condition::InFlight, kLoadAppOpen, kAppOpenRequests,
                  kAppOpenLoaded, false},
        GuardCase{"iadShow", Condition::None, kShowIad, kIadShowRecords, {}, true},
        GuardCase{"iadShowNotInitialised",
                  Condition::NotInitialised,
                  kShowIad,
                  kIadShowRecords,
                  {},
                  false},
        GuardCase{"iadShowRemoveAds", Condition::RemoveAds, kShowIad, kIadShowRecords, {}, false},
        GuardCase{"appOpenShow", Condition::None, kShowAppOpen, kAppOpenShowRecords, kAppOpenLoaded,
                  true},
        GuardCase{"appOpenShowNotInitialised",
                  Condition::NotInitialised,
                  kShowAppOpen,
                  kAppOpenShowRecords,
                  {},
                  false},
        GuardCase{"appOpenShowRemoveAds",
                  Condition::RemoveAds,
                  kShowAppOpen,
                  kAppOpenShowRecords,
                  {},
                  false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(AdmobAdManagerGuardsRewarded, RemoveAdsSparesRewardedAdverts) {
    AdsRig rig;
    rig.setRemoveAds(true);
    rig.startUp();
    AdmobAdManager& m = *rig.manager;
    m.LoadRewardedVideo();
    ASSERT_TRUE(rig.runUntil([&] { return m.IsRewardedAdReady(); }));
    int rewards = 0;
    m.ShowRewardedVideo([&] { ++rewards; }, [] {});
    // The show is heard by the game through a poll, so one frame passes before the advert is
    // checked and watched.
    rig.step();
    ASSERT_TRUE(rig.sim->isShowing());
    rig.sim->watchToEnd();
    rig.run(0.1);
    EXPECT_EQ(rewards, 1);
    // Nothing else came with it.
    EXPECT_EQ(requests(rig, kIad) + requests(rig, kBanner) + requests(rig, kAppOpen), 0);
}

// ---------------------------------------------------------------------------------------------
// Interstitials

TEST(AdmobAdManagerInterstitial, SecondSlotFollowsTwoSecondsLaterWhenSwitchedOn) {
    for (bool second : {true, false}) {
        SCOPED_TRACE(second);
        AdsRig rig;
        Utilities::is2ndInterstitial = second;
        rig.startUp();
        // The first slot's load fails; the second is still requested on time.
        rig.sim->injectLoadFailure(AdFormat::Interstitial, "NoFill");
        // The second call arrives while the first request is in flight, so it must not add another
        // one; the count of 1 below covers both calls.
        rig.manager->LoadInterstitial();
        rig.manager->LoadInterstitial();
        EXPECT_EQ(requests(rig, kIad), 1);
        EXPECT_EQ(requests(rig, kIadSec), 0);
        // 1.9 and then 0.2 seconds straddle the two-second delay: nothing for the second slot at
        // 1.9, one request at 2.1. The failure of the first slot has been reported by then, which
        // shows that the second does not depend on it.
        rig.run(1.9);
        EXPECT_FALSE(rig.manager->firstInterstitialSlot().inFlight);
        EXPECT_EQ(rig.analytics.countDesign("Admob:iAd:NoInventory"), 1);
        EXPECT_EQ(requests(rig, kIadSec), 0);
        rig.run(0.2);
        EXPECT_EQ(requests(rig, kIadSec), second ? 1 : 0);
        EXPECT_EQ(rig.manager->IsSecIadAdsRequestInProcess(), second);
        rig.run(1.0);
        EXPECT_EQ(rig.manager->IsSecInterstitialAdReady(), second);
    }
}

// Says which of the two slots ends up with an advert, and the show event expected from that
// combination.
struct PreferenceCase {
    bool firstFills, secondFills;
    const char* showCall;  // null: nothing shown
};

TEST(AdmobAdManagerInterstitial, ShowPrefersTheFirstReadySlotElseReportsAFailedShow) {
    const PreferenceCase cases[] = {
        {true, true, "Admob:iAd:ShowCall"},
        {false, true, "Admob:iAdSec:ShowCall"},
        {true, false, "Admob:iAd:ShowCall"},
        {false, false, nullptr},
    };
    for (const PreferenceCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstFills) + std::to_string(c.secondFills));
        AdsRig rig;
        AdmobAdManager& m = *rig.manager;
        // Switched off so that the second slot is filled only by the direct call below, at a known
        // time.
        Utilities::is2ndInterstitial = false;
        rig.startUp();
        // An injected failure is used up by one load. With the first slot failing and the second
        // filling, the failure must not spill over into Load2ndInterstitial.
        if (!c.firstFills) rig.sim->injectLoadFailure(AdFormat::Interstitial, "NoFill");
        m.Load1stInterstitial();
        rig.run(1.5);
        if (!c.secondFills) rig.sim->injectLoadFailure(AdFormat::Interstitial, "NoFill");
        m.Load2ndInterstitial();
        rig.run(1.5);
        // Confirms the setup before the show, so a failure further down speaks about the choice of
        // slot and not about the loads.
        ASSERT_EQ(m.IsInterstitialAdReady(), c.firstFills);
        ASSERT_EQ(m.IsSecInterstitialAdReady(), c.secondFills);
        rig.clearRecords();

        m.ShowInterstitial();
        EXPECT_EQ(rig.sim->isShowing(), c.showCall != nullptr);
        EXPECT_EQ(m.isFullScreenAdShowing, c.showCall != nullptr);
        EXPECT_EQ(Utilities::isAppOpenAd_NoDisplay, c.showCall != nullptr);
        if (c.showCall) {
            EXPECT_EQ(rig.analytics.countDesign(c.showCall), 1);
            // No frame has run since the show, so the service's own reports have not come in; the
            // show call is the only thing recorded yet.
            EXPECT_EQ(rig.analytics.adEvents().size(), 0u);
            const auto showing = rig.sim->currentShowing();
            EXPECT_EQ(showing->unitId,
                      c.firstFills ? m.interstitialAdID : m.secondInterstitialAdID);
        } else {
            const auto events = rig.analytics.adEvents();
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].action, AdAction::FailedShow);
            // With both slots empty there is a single failed show, recorded under the first slot's
            // placement.
            EXPECT_EQ(events[0].placement, kIad);
            EXPECT_EQ(events[0].network, "admob");
            EXPECT_EQ(events[0].error, ServiceAdError::Unknown);
            EXPECT_TRUE(rig.hasLine("GT >> AdEvent:iAd:FailedShow"));
        }
    }
}

TEST(AdmobAdManagerInterstitial, CloseEmptiesTheSlotAndNothingReloadsByItself) {
    AdsRig rig;
    rig.startUp();
    AdmobAdManager& m = *rig.manager;
    m.Load1stInterstitial();
    ASSERT_TRUE(rig.runUntil([&] { return m.IsInterstitialAdReady(); }));
    m.ShowInterstitial();
    rig.step();
    EXPECT_EQ(rig.analytics.countDesign("Admob:iAd:Displayed"), 1);
    EXPECT_EQ(rig.analytics.countAd(AdAction::Show, kIad), 1);
    EXPECT_EQ(rig.analytics.countAd(AdAction::Clicked, kIad), 1);
    EXPECT_TRUE(m.isFullScreenAdShowing);

    rig.sim->closeCurrent();
    rig.step();
    EXPECT_FALSE(m.isFullScreenAdShowing);
    EXPECT_FALSE(m.IsInterstitialAdReady());
    // The slot must give up its advert altogether; a handle that was kept but not ready would also
    // pass the check above.
    EXPECT_EQ(m.firstInterstitialSlot().handle, nullptr);
    EXPECT_EQ(rig.analytics.countDesign("Admob:iAd:Closed"), 1);
    EXPECT_TRUE(rig.hasLine("GT >> On Ad Clicked"));
    rig.run(3.0);
    // The one request is the test's own. Closing a rewarded or an app-open advert asks for the
    // next one, but an interstitial waits for the game to do so.
    EXPECT_EQ(requests(rig, kIad), 1);
    EXPECT_FALSE(m.IsInterstitialAdReady());

    m.Load1stInterstitial();
    EXPECT_TRUE(rig.runUntil([&] { return m.IsInterstitialAdReady(); }));
}

TEST(AdmobAdManagerInterstitial, SecondSlotShowFailureIsReportedUnderTheFirstSlot) {
    AdsRig rig;
    rig.startUp();
    AdmobAdManager& m = *rig.manager;
    m.Load2ndInterstitial();
    ASSERT_TRUE(rig.runUntil([&] { return m.IsSecInterstitialAdReady(); }));
    rig.sim->injectShowFailure(AdFormat::Interstitial, "InternalError");
    rig.clearRecords();
    m.ShowInterstitial();
    // The service reports the failure at the next poll, so right after the call the manager still
    // believes the advert is up; the step clears the flag.
    EXPECT_TRUE(m.isFullScreenAdShowing);
    rig.step();
    EXPECT_FALSE(m.isFullScreenAdShowing);
    EXPECT_EQ(rig.analytics.countDesign("Admob:iAdSec:ShowCall"), 1);
    const auto events = rig.analytics.adEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].action, AdAction::FailedShow);
    // The show call is recorded for the second slot but its failure under the first slot's
    // placement, so counts of failed shows cover both slots together.
    EXPECT_EQ(events[0].placement, kIad);
    EXPECT_EQ(events[0].error, ServiceAdError::InternalError);
    EXPECT_TRUE(rig.hasLine("GT >> AdEvent:iAd:FailedShow"));
    EXPECT_FALSE(m.IsSecInterstitialAdReady());
}

TEST(AdmobAdManagerInterstitial, ReloadWhileOnScreenStillHearsTheClose) {
    AdsRig rig;
    rig.startUp();
    AdmobAdManager& m = *rig.manager;
    m.Load1stInterstitial();
    ASSERT_TRUE(rig.runUntil([&] { return m.IsInterstitialAdReady(); }));
    m.ShowInterstitial();
    rig.step();
    // The game keeps running under the advert and asks for the next one.
    m.Load1stInterstitial();
    // The slot now holds a new advert while the old one is still on screen. The close of the old
    // one must clear the flag without emptying the slot, which the last two checks confirm.
    ASSERT_TRUE(rig.runUntil([&] { return m.IsInterstitialAdReady(); }));
    EXPECT_TRUE(m.isFullScreenAdShowing);
    rig.sim->closeCurrent();
    rig.step();
    EXPECT_FALSE(m.isFullScreenAdShowing);
    EXPECT_TRUE(m.IsInterstitialAdReady());
}

// ---------------------------------------------------------------------------------------------
// Rewarded: the hand-back, on either delivery thread

class AdmobAdManagerRewarded : public ::testing::TestWithParam<bool> {
protected:
    // The parameter decides on which thread the service delivers its reports. The short run lets
    // the initialisation finish, and the load is then asked for directly instead of waiting for
    // the start-up's delayed one.
    void SetUp() override {
        rig = std::make_unique<AdsRig>(onWorkerThread(GetParam()));
        rig->startUp();
        rig->run(0.1);
        loadRewarded();
    }
    void loadRewarded() {
        AdmobAdManager& m = *rig->manager;
        m.LoadRewardedVideo();
        // A fatal assertion leaves only the function it stands in, so a caller in a test body goes
        // on after a failed load; the failure is still recorded.
        ASSERT_TRUE(rig->runUntil([&] { return m.IsRewardedAdReady(); }));
    }
    // Appends what ran, in which frame, and checks it ran on the main thread.
    std::function<void()> record(std::string what) {
        // The text is captured by value because the callback runs several frames after record()
        // has returned.
        return [this, what] {
            calls.push_back(what);
            frames.push_back(rig->engine->time().frameCount());
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
        };
    }
    void showAndOpen(const std::string& tag) {
        rig->manager->ShowRewardedVideo(record(tag + ":reward"), record(tag + ":displayed"));
        // With the worker thread the advert may open a little after the call, hence the wait. The
        // two steps after it bring the report of the opening in and let the game act on it.
        ASSERT_TRUE(rig->runUntil([&] { return rig->sim->isShowing(); }));
        rig->step();
        rig->step();
    }

    std::unique_ptr<AdsRig> rig;
    std::vector<std::string> calls;
    std::vector<std::uint64_t> frames;
    // Initialised when the fixture is built, on the thread that runs the test, and compared inside
    // each recorded callback.
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_P(AdmobAdManagerRewarded, RewardRunsDisplayThenRewardOnceInTheFrameAfterTheReport) {
    AdmobAdManager& m = *rig->manager;
    showAndOpen("a");
    EXPECT_TRUE(m.isFullScreenAdShowing);
    EXPECT_EQ(rig->analytics.countDesign("Admob:rAd:Displayed"), 1);
    // The show is recorded through this timer, so later checks find it under the timer's name and
    // find no show under the plain placement.
    EXPECT_EQ(rig->analytics.timers(), std::vector<std::string>{"RewardedPlacemnetTimer"});

    rig->sim->watchToEnd();
    rig->step();  // the report arrives after this frame
    const std::uint64_t reportFrame = rig->engine->time().frameCount();
    EXPECT_TRUE(calls.empty());
    // If the report came in after frame N, this step is frame N + 1. Both callbacks must run in
    // it, the display before the reward, and neither may have run in frame N.
    rig->step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:displayed", "a:reward"}));
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{reportFrame + 1, reportFrame + 1}));
    // Both callbacks have to be emptied once they have run, or a second report or a later show
    // could pay the same reward again.
    EXPECT_FALSE(m.rewardedSlot().onRewardUserEvent);
    EXPECT_FALSE(m.rewardedSlot().onDisplayedCallback);
    rig->run(1.0);
    EXPECT_EQ(calls.size(), 2u);

    // The close asks for the next advert at once.
    rig->sim->closeCurrent();
    ASSERT_TRUE(rig->runUntil([&] { return !m.isFullScreenAdShowing; }));
    // The close puts a new request in flight without the game asking, which is why no load call
    // comes before the wait for a ready advert below.
    EXPECT_TRUE(m.IsRewardedAdsRequestInProcess());
    EXPECT_EQ(rig->analytics.countAd(AdAction::Show, "RewardedPlacemnetTimer"), 1);
    EXPECT_EQ(rig->analytics.countAd(AdAction::Show, kRad), 0);
    EXPECT_EQ(rig->analytics.countAd(AdAction::RewardReceived, kRad), 1);
    EXPECT_EQ(rig->analytics.countDesign("Admob:rAd:Reward"), 1);
    EXPECT_EQ(rig->analytics.countDesign("Admob:rAd:Closed"), 1);
    EXPECT_TRUE(rig->hasLine("Rewarded ad rewarded the user. Type: Reward, amount: 1."));
    EXPECT_TRUE(rig->runUntil([&] { return m.IsRewardedAdReady(); }));
    EXPECT_EQ(calls.size(), 2u);
}

TEST_P(AdmobAdManagerRewarded, ClosingEarlyEarnsNothingAndALaterShowPaysOnlyItsOwn) {
    AdmobAdManager& m = *rig->manager;
    showAndOpen("a");
    rig->sim->closeCurrent();
    ASSERT_TRUE(rig->runUntil([&] { return !m.isFullScreenAdShowing; }));
    rig->run(0.5);
    // The callbacks of show "a" were stored but not earned. The second show has to replace them:
    // if they lingered, "a:reward" would appear beside b's entries at the end.
    EXPECT_TRUE(calls.empty());

    ASSERT_TRUE(rig->runUntil([&] { return m.IsRewardedAdReady(); }));
    showAndOpen("b");
    rig->sim->watchToEnd();
    rig->run(0.2);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:displayed", "b:reward"}));
}

TEST_P(AdmobAdManagerRewarded, ShowFailureRunsNoCallbackAndRequestsNothing) {
    AdmobAdManager& m = *rig->manager;
    rig->sim->injectShowFailure(AdFormat::Rewarded, "InternalError");
    const int before = requests(*rig, kRad);
    m.ShowRewardedVideo(record("reward"), record("displayed"));
    ASSERT_TRUE(rig->runUntil([&] { return !m.isFullScreenAdShowing; }));
    rig->run(0.5);
    EXPECT_TRUE(calls.empty());
    // A failed show does not trigger the reload that a close does, so the game has to ask for the
    // next advert itself.
    EXPECT_EQ(requests(*rig, kRad), before);
    EXPECT_EQ(rig->analytics.countAd(AdAction::FailedShow, kRad), 1);
    EXPECT_TRUE(rig->hasLine("GT >> AdEvent:rAd:FailedShow"));
}

TEST_P(AdmobAdManagerRewarded, CallbacksOfADestroyedPopupDoNothing) {
    AdmobAdManager& m = *rig->manager;
    engine::Object& popup = rig->engine->createObject("LevelFailedPopup");
    auto* owner = popup.addComponent<FirebaseAdmobPaidAdEvents>();  // any component will do
    // This overload ties the callbacks to a component, so they can be dropped when its object is
    // gone.
    m.ShowRewardedVideo(*owner, record("reward"), record("displayed"));
    ASSERT_TRUE(rig->runUntil([&] { return rig->sim->isShowing(); }));
    // The scene changes under the advert.
    rig->engine->destroy(popup);
    // A frame passes so that the destruction takes effect before the reward is earned.
    rig->step();
    rig->sim->watchToEnd();
    rig->run(0.2);
    EXPECT_TRUE(calls.empty());
    // The reward was handled to the end, so the empty call list comes from the dead owner and not
    // from a report that went missing.
    EXPECT_TRUE(rig->hasLine("GT >> give reward to user after watching rAd"));
}

TEST_P(AdmobAdManagerRewarded, ShowWhileNotReadyStoresAndLogsNothing) {
    AdmobAdManager& m = *rig->manager;
    showAndOpen("a");
    rig->clearRecords();
    // The only loaded advert is the one on screen, so this call is refused. If it stored its
    // callbacks before checking, they would replace those of show "a" and be paid instead.
    m.ShowRewardedVideo(record("late:reward"), record("late:displayed"));
    EXPECT_TRUE(rig->lines().empty());
    EXPECT_TRUE(rig->analytics.designEvents().empty());
    rig->sim->watchToEnd();
    rig->run(0.2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:displayed", "a:reward"}));
}

// Bool() gives false and true, so the whole group runs once with reports on the main thread and
// once on the worker.
INSTANTIATE_TEST_SUITE_P(Delivery, AdmobAdManagerRewarded, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "WorkerThread" : "MainThread"; });

// ---------------------------------------------------------------------------------------------
// App-open

TEST(AdmobAdManagerAppOpen, FirstStartLoadsWithoutShowingAndTheNextStartShowsOnLoad) {
    AdsRig rig;
    rig.startUp();
    AdmobAdManager* m = rig.manager;
    // On the first start the advert is loaded for later use; the second spent waiting after it is
    // ready shows that it does not open by itself.
    EXPECT_FALSE(m->appOpenSlot().showOnLoad);
    ASSERT_TRUE(rig.runUntil([&] { return m->IsAppOpenAdReady(); }));
    rig.run(1.0);
    EXPECT_FALSE(rig.sim->isShowing());

    rig.restart();
    rig.startUp();
    // The restart brings a new manager, so the pointer has to be read again.
    m = rig.manager;
    EXPECT_TRUE(m->appOpenSlot().showOnLoad);
    ASSERT_TRUE(rig.runUntil([&] { return rig.sim->isShowing(); }, 2.0));
    EXPECT_EQ(rig.sim->currentShowing()->format, AdFormat::AppOpen);
    EXPECT_TRUE(m->appOpenSlot().showing);
    // The app-open advert has its own flag and does not set this one, so code that asks whether
    // anything covers the game has to look at both.
    EXPECT_FALSE(m->isFullScreenAdShowing);
    // Cleared by the show, so that the advert loaded after the close waits for a return to the
    // game instead of opening at once.
    EXPECT_FALSE(m->appOpenSlot().showOnLoad);
    // Shown with no tap on it: an impression, not a click.
    rig.run(0.5);
    EXPECT_EQ(rig.analytics.countDesign("Admob:AppOpenAd:DidRecordImpression"), 1);
    EXPECT_EQ(rig.analytics.countDesign("Admob:AppOpenAd:Clicked"), 0);

    // Closing drops it and asks for the next one.
    rig.sim->closeCurrent();
    rig.step();
    EXPECT_FALSE(m->appOpenSlot().showing);
    EXPECT_TRUE(m->appOpenSlot().inFlight);
    EXPECT_EQ(rig.analytics.countDesign("Admob:AppOpenAd:Closed"), 1);
}

TEST(AdmobAdManagerAppOpen, ResumeShowsOnlyAnAdvertYoungerThanFourHours) {
    // The limit is 240 minutes and the boundary itself is too old: at 239 the advert is shown, at
    // exactly 240 it is replaced.
    const std::pair<int, bool> cases[] = {{0, true}, {239, true}, {240, false}, {600, false}};
    for (const auto& [minutes, shown] : cases) {
        SCOPED_TRACE(minutes);
        AdsRig rig;
        rig.startUp();
        AdmobAdManager& m = *rig.manager;
        ASSERT_TRUE(rig.runUntil([&] { return m.IsAppOpenAdReady(); }));
        rig.age(std::chrono::minutes(minutes));
        rig.leaveAndReturn();
        EXPECT_EQ(rig.sim->isShowing(), shown);
        EXPECT_EQ(m.appOpenSlot().showing, shown);
        // A stale advert is replaced instead.
        EXPECT_EQ(m.appOpenSlot().inFlight, !shown);
    }
}

// A window that only lost the focus, or a short absence, brings no app-open advert.
TEST(AdmobAdManagerAppOpen, OnlyAReturnFromLongEnoughOutOfSightShowsOne) {
    struct Case {
        bool hidden;
        double seconds;
        bool shown;
        // Tells whether the window is hidden before the pause arrives instead of after it; the
        // result must not depend on that order.
        bool hiddenFirst = false;
    };
    // Losing only the focus shows nothing even after 600 seconds. For a hidden window the limit is
    // 30 seconds and includes the boundary: 29.5 shows nothing, 30 does.
    const Case cases[] = {{false, 600, false},      {true, 5, false},  {true, 29.5, false},
                          {true, 30, true},         {true, 600, true}, {true, 60, true, true},
                          {true, 5, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hidden ? "hidden " : "covered ") + std::to_string(c.seconds) +
                     (c.hiddenFirst ? ", hidden before the pause" : ""));
        AdsRig rig;
        rig.startUp();
        AdmobAdManager& m = *rig.manager;
        ASSERT_TRUE(rig.runUntil([&] { return m.IsAppOpenAdReady(); }));
        rig.leaveAndReturn(c.seconds, c.hidden, c.hiddenFirst);
        EXPECT_EQ(rig.sim->isShowing(), c.shown);
    }
}

enum class FullScreen { Interstitial, Rewarded, BannerTap };

TEST(AdmobAdManagerAppOpen, ReturningFromAnotherAdvertShowsNoneButTheNextReturnDoes) {
    for (FullScreen kind :
         {FullScreen::Interstitial, FullScreen::Rewarded, FullScreen::BannerTap}) {
        SCOPED_TRACE(static_cast<int>(kind));
        AdsRig rig;
        rig.startUp();
        AdmobAdManager& m = *rig.manager;
        // An app-open advert has to be ready in all three cases; otherwise its absence after the
        // other advert closes would prove nothing.
        ASSERT_TRUE(rig.runUntil([&] { return m.IsAppOpenAdReady(); }));
        switch (kind) {
            case FullScreen::Interstitial:
                m.Load1stInterstitial();
                ASSERT_TRUE(rig.runUntil([&] { return m.IsInterstitialAdReady(); }));
                m.ShowInterstitial();
                break;
            case FullScreen::Rewarded:
                m.LoadRewardedVideo();
                ASSERT_TRUE(rig.runUntil([&] { return m.IsRewardedAdReady(); }));
                m.ShowRewardedVideo([] {}, [] {});
                break;
            case FullScreen::BannerTap:
                m.LoadBannerAd();
                ASSERT_TRUE(rig.runUntil([&] { return m.bannerSlot().status == AdLoadingStatus::Loaded; }));
                // A tap on the banner opens a page over the game, which counts as a full-screen
                // advert just like the other two kinds.
                ASSERT_TRUE(rig.sim->clickBanner());
                break;
        }
        // The advert sends the game to the background and back.
        rig.run(0.5);
        ASSERT_TRUE(m.isFullScreenAdShowing);
        rig.sim->closeCurrent();
        rig.run(0.5);
        EXPECT_FALSE(m.isFullScreenAdShowing);
        EXPECT_FALSE(rig.sim->isShowing());
        // The return from the other advert must not even attempt a show, so the show calls are
        // counted and not just the screen checked.
        EXPECT_EQ(rig.analytics.countDesign("Admob:AppOpenAd:ShowCall"), 0);

        // The suppression covers one return only. If it were not used up by the close, this
        // ordinary return would bring nothing.
        rig.leaveAndReturn();
        EXPECT_TRUE(rig.sim->isShowing());
        EXPECT_EQ(rig.analytics.countDesign("Admob:AppOpenAd:ShowCall"), 1);
    }
}

TEST(AdmobAdManagerAppOpen, ReturningWhileItIsOnScreenDoesNothing) {
    AdsRig rig;
    rig.startUp();
    AdmobAdManager& m = *rig.manager;
    ASSERT_TRUE(rig.runUntil([&] { return m.IsAppOpenAdReady(); }));
    rig.leaveAndReturn();
    ASSERT_TRUE(m.appOpenSlot().showing);
    rig.run(0.5);
    rig.leaveAndReturn();
    rig.run(0.5);
    // Still the one call and the one request from before: the second return neither shows the
    // advert again nor loads a replacement for the one on screen.
    EXPECT_EQ(rig.analytics.countDesign("Admob:AppOpenAd:ShowCall"), 1);
    EXPECT_EQ(requests(rig, kAppOpen), 1);
    EXPECT_TRUE(m.appOpenSlot().showing);
}

// ---------------------------------------------------------------------------------------------
// Banner

TEST(AdmobAdManagerBanner, MovesThroughItsStates) {
    AdsRig rig;
    rig.startUp();
    AdmobAdManager& m = *rig.manager;
    auto loadedEvents = [&] { return rig.analytics.countAd(AdAction::Loaded, kBanner); };
    auto showEvents = [&] { return rig.analytics.countAd(AdAction::Show, kBanner); };

    m.LoadBannerAd();
    EXPECT_EQ(m.bannerSlot().status, AdLoadingStatus::Loading);
    auto banners = rig.sim->banners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].keywords, std::vector<std::string>{"unity-admob-sample"});
    EXPECT_EQ(banners[0].position, engine::AdPosition::Bottom);
    EXPECT_EQ(banners[0].size.width, rig.sim->settings().screenWidth);
    EXPECT_EQ(banners[0].unitId, m.bannerAdID);

    // Loaded reaches the game in the frame after the service's report.
    rig.run(1.0);
    // After a second the game has not yet heard of the load. The two steps that follow let the
    // report come in and then let the next frame act on it.
    ASSERT_EQ(m.bannerSlot().status, AdLoadingStatus::Loading);
    rig.step();
    rig.step();
    EXPECT_EQ(m.bannerSlot().status, AdLoadingStatus::Loaded);
    EXPECT_EQ(loadedEvents(), 1);
    EXPECT_EQ(showEvents(), 1);
    EXPECT_TRUE(rig.sim->banners()[0].visible);

    m.ShowBanner();
    rig.run(0.1);
    // Showing a banner that is already loaded and visible must not record a second load.
    EXPECT_EQ(loadedEvents(), 1);

    // A tap opens the advertiser's page.
    ASSERT_TRUE(rig.sim->clickBanner());
    rig.run(0.1);
    // The tap takes the status back to NotLoaded although the banner is still there, and closing
    // the page does not restore it; the next ShowBanner() does.
    EXPECT_EQ(m.bannerSlot().status, AdLoadingStatus::NotLoaded);
    EXPECT_TRUE(m.isFullScreenAdShowing);
    EXPECT_TRUE(Utilities::isAppOpenAd_NoDisplay);
    EXPECT_EQ(rig.analytics.countAd(AdAction::Clicked, kBanner), 1);
    rig.sim->closeCurrent();
    rig.run(0.1);
    EXPECT_EQ(m.bannerSlot().status, AdLoadingStatus::NotLoaded);
    EXPECT_FALSE(m.isFullScreenAdShowing);
    EXPECT_TRUE(rig.hasLine("GT >> AdEvent:bAd:Closed"));

    // Back from the page, showing marks it loaded again.
    m.ShowBanner();
    rig.step();
    EXPECT_EQ(m.bannerSlot().status, AdLoadingStatus::Loaded);
    // Both counts rise to 2 without a new request, since the existing banner is shown again.
    EXPECT_EQ(loadedEvents(), 2);
    EXPECT_EQ(showEvents(), 2);

    m.HideBanner();
    EXPECT_TRUE(rig.sim->banners().empty());
    // Hiding removes the banner from the service but leaves the status as Loaded, so the status
    // alone does not tell whether a banner exists. The next show has to load a new one.
    EXPECT_EQ(m.bannerSlot().status, AdLoadingStatus::Loaded);

    // No inventory: the next show loads again.
    rig.sim->injectLoadFailure(AdFormat::Banner, "NoFill");
    m.ShowBanner();
    EXPECT_EQ(m.bannerSlot().status, AdLoadingStatus::Loading);
    rig.run(1.2);
    EXPECT_EQ(m.bannerSlot().status, AdLoadingStatus::NoInventory);
    EXPECT_TRUE(rig.hasLine("GT >> Admob:banner:NoInventory :: NoFill"));
    const int before = requests(rig, kBanner);
    // NoInventory must not count as loading or loaded; otherwise one failed load would leave the
    // game without a banner from then on.
    m.ShowBanner();
    EXPECT_EQ(requests(rig, kBanner), before + 1);
    rig.run(1.2);
    EXPECT_EQ(m.bannerSlot().status, AdLoadingStatus::Loaded);
}

TEST(AdmobAdManagerBanner, HidingWhileLoadingDoesNotBlockTheNextBanner) {
    AdsRig rig;
    rig.startUp();
    AdmobAdManager& m = *rig.manager;
    m.LoadBannerAd();
    // Hidden before the load has finished. If the status stayed at Loading, the guard against a
    // second load would refuse the ShowBanner() call below.
    m.HideBanner();
    rig.run(1.5);
    m.ShowBanner();
    EXPECT_EQ(requests(rig, kBanner), 2);
    EXPECT_TRUE(rig.runUntil([&] { return m.bannerSlot().status == AdLoadingStatus::Loaded; }));
    // The banner given up during its load must not turn up beside the new one.
    EXPECT_EQ(rig.sim->banners().size(), 1u);
}

TEST(AdmobAdManagerBanner, HidingWhileThePageIsOpenStillHearsItClose) {
    AdsRig rig;
    rig.startUp();
    AdmobAdManager& m = *rig.manager;
    m.LoadBannerAd();
    ASSERT_TRUE(rig.runUntil([&] { return m.bannerSlot().status == AdLoadingStatus::Loaded; }));
    ASSERT_TRUE(rig.sim->clickBanner());
    rig.run(0.1);
    ASSERT_TRUE(m.isFullScreenAdShowing);
    // The banner goes while its page is still open, and the close report must still arrive. If it
    // were lost with the banner, isFullScreenAdShowing would stay true after the page had closed.
    m.HideBanner();
    rig.sim->closeCurrent();
    rig.run(0.1);
    EXPECT_FALSE(m.isFullScreenAdShowing);
    EXPECT_TRUE(rig.sim->banners().empty());
}

}  // namespace
