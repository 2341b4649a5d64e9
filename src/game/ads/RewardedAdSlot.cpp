/*
 * Runs the rewarded advert from request to close and pays the player's callbacks once per show.
 * load() requests, loaded() keeps the advert and calls bind() for its handlers, and a close starts
 * the next load if nothing is ready. show() packs its two callbacks into a Handback that the
 * service's reward callback carries, and giveReward() runs them a frame later. Neither load() nor
 * show() asks the host about removeAds.
 */
#include "game/ads/RewardedAdSlot.h"

#include <sstream>

#include "engine/services/AnalyticsService.h"
#include "engine/services/Services.h"
#include "game/ads/AdMainThreadHop.h"
#include "game/ads/AdReport.h"
#include "game/ads/AdSlotHost.h"
#include "game/ads/FirebaseAdmobPaidAdEvents.h"
#include "game/core/Utilities.h"

using engine::AdError;
using engine::AdValue;
using engine::FullScreenAd;
using engine::RewardedAd;

namespace {

// kPlacement goes with the request, loaded, failed and reward events; kTimer names the timer and
// the placement of the show event.
constexpr const char* kPlacement = "RewardedPlacemnet";
constexpr const char* kTimer = "RewardedPlacemnetTimer";

}  // namespace

// unitId is kept as a reference, so the string must outlive the slot.
RewardedAdSlot::RewardedAdSlot(AdSlotHost& host, const std::string& unitId) : host_(host), unitId_(unitId) {}

bool RewardedAdSlot::ready() const {
    return handle && handle->canShow();
}

void RewardedAdSlot::load() {
    engine::AdsService* ads = host_.service();
    // Each of these cases returns silently, so load() can be called again without starting a
    // second request.
    if (ready() || !host_.initialised() || inFlight || !ads) return;
    AdReport::info("GT >> Admob:rad:LoadRequest");
    AdReport::adEvent(AdEventAction::Request, AdEventType::RewardedVideo, kPlacement);
    AdReport::design(AdsGAEvents::LoadRewardedAd);
    const engine::AdRequest request = host_.adRequest();
    requestedNonPersonalised_ = request.nonPersonalised;
    // Set before the request goes out, so that a reply handled during the call is not overwritten
    // by a late true.
    inFlight = true;
    if (handle) {
        host_.retire(handle);
        handle.reset();
    }
    AdMainThreadHop<RewardedAdSlot> h(host_.lifetime(), *this, ads);
    ads->loadRewarded(unitId_, request,
                      [h](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
                          h.now([ad = std::move(ad), error = std::move(error)](RewardedAdSlot& s) {
                              s.loaded(ad, error);
                          });
                      });
}

void RewardedAdSlot::loaded(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
    // An advert asked for under another consent answer is thrown away and asked for again.
    // inFlight is cleared first because load() returns while it is true.
    if (ad && !error && requestedNonPersonalised_ != host_.adRequest().nonPersonalised) {
        ad->destroy();
        inFlight = false;
        load();
        return;
    }
    const std::string text = AdReport::errorText(error);
    if (!ad || error) {
        AdReport::info("GT >> Admob:rad:NoInventory :: " + text);
        inFlight = false;
        AdReport::design(AdsGAEvents::RewardedAdNoInventory);
        latestErrorMessage = text;
        AdReport::info("Rewarded ad failed to load an ad with error : " + text);
        if (ad) ad->destroy();
        return;
    }
    AdReport::info("Rewarded ad loaded with response : " + ad->responseInfo().toString());
    // Retire the old advert before handle is overwritten; the comparison keeps the arriving advert
    // from being retired itself.
    if (handle && handle != ad) host_.retire(handle);
    handle = ad;
    bind(ad);
    AdReport::info("GT >> Admob:rad:Loaded");
    inFlight = false;
    AdReport::design(AdsGAEvents::RewardedAdLoaded);
    AdReport::adEvent(AdEventAction::Loaded, AdEventType::RewardedVideo, kPlacement);
    // Told last, once handle is set, the handlers are attached and inFlight is false, so the host
    // finds a settled slot.
    host_.rewardedLoaded();
}

void RewardedAdSlot::bind(const std::shared_ptr<RewardedAd>& ad) {
    AdMainThreadHop<RewardedAdSlot> h(host_.lifetime(), *this, host_.service());
    // Weak, because the advert holds these handlers and a shared_ptr inside them could keep it
    // alive forever.
    std::weak_ptr<FullScreenAd> weak = ad;
    ad->setOnFullScreenOpened([h] {
        h.now([](RewardedAdSlot& s) {
            AdReport::info("GT >> Admob:rad:Displayed");
            AdReport::design(AdsGAEvents::RewardedAdDisplayed);
            // Set on opening so that the close can report the show under the same name as the
            // timer.
            s.currentPlacement = kTimer;
            if (auto* a = engine::Services::analytics()) a->startTimer(kTimer);
        });
    });
    ad->setOnFullScreenFailed([h, weak](const AdError& error) {
        h.now([weak, error](RewardedAdSlot& s) {
            auto failed = weak.lock();
            s.host_.offScreen(failed);
            s.failedToShow(error);
            s.host_.dropIfRetired(failed);
        });
    });
    ad->setOnFullScreenClosed([h, weak] {
        h.now([weak](RewardedAdSlot& s) {
            auto closed = weak.lock();
            s.host_.offScreen(closed);
            AdReport::info("GT >> Admob:rad:Closed");
            // The show event is sent on close rather than on opening, and must read
            // currentPlacement before the next line empties it.
            AdReport::adEvent(AdEventAction::Show, AdEventType::RewardedVideo, s.currentPlacement);
            s.currentPlacement.clear();
            AdReport::design(AdsGAEvents::RewardedAdClosed);
            s.host_.dropIfRetired(closed);
            // The closed advert may still sit in handle. If it can no longer be shown, load()
            // retires it and requests the next one.
            if (!s.ready()) s.load();
            AdReport::info("GT >> On Ad Clicked");
        });
    });
    ad->setOnPaid([h](const AdValue& value) {
        h.now([value](RewardedAdSlot& s) {
            if (FirebaseAdmobPaidAdEvents* relay = s.host_.paidRelay())
                relay->RewardedAd_OnPaidEvent(value);
        });
    });
}

void RewardedAdSlot::show(OnRewardUser reward, std::function<void()> displayed) {
    // With nothing ready, neither callback is kept or run.
    if (!ready()) return;
    auto handback = std::make_shared<Handback>();
    handback->reward = std::move(reward);
    handback->displayed = std::move(displayed);
    AdReport::info("GT >> Admob:rad:ShowCall");
    AdReport::design(AdsGAEvents::ShowRewardedAd);
    Utilities::isAppOpenAd_NoDisplay = true;
    host_.putOnScreen(handle);
    // The public members hold copies for the current show; payment runs from the handback, not
    // from these.
    onRewardUserEvent = handback->reward;
    onDisplayedCallback = handback->displayed;
    currentHandback_ = handback;
    AdReport::info("GT >> Admob:rad:WillDisplay");
    AdReport::design(AdsGAEvents::RewardedAdWillDisplay);
    AdMainThreadHop<RewardedAdSlot> h(host_.lifetime(), *this, host_.service());
    // The lambda shares ownership of this show's handback, so the pair survives even if a later
    // show() replaces currentHandback_.
    handle->show([h, handback](const engine::AdReward& earned) {
        h.nextFrame([handback](RewardedAdSlot& s) { s.giveReward(handback); });
        std::ostringstream line;
        line << "Rewarded ad rewarded the user. Type: " << earned.type
             << ", amount: " << earned.amount << ".";
        AdReport::info(line.str());
    });
}

void RewardedAdSlot::giveReward(const std::shared_ptr<Handback>& handback) {
    if (handback->handedBack) return;
    // Marked before the callbacks run, so a repeated report, or one raised from inside a callback,
    // pays nothing.
    handback->handedBack = true;
    AdReport::info("GT >> give reward to user after watching rAd");
    auto displayed = std::move(handback->displayed);
    auto reward = std::move(handback->reward);
    // If show A's reward arrives after show B has begun, currentHandback_ is B's: A's pair is
    // still paid, and B's public callbacks are left alone.
    if (currentHandback_ == handback) {
        onDisplayedCallback = nullptr;
        onRewardUserEvent = nullptr;
        currentHandback_.reset();
    }
    // Both were moved into locals and the current show's fields cleared, so a callback may start
    // another show() without its new pair being wiped here. Either may be empty.
    if (displayed) displayed();
    if (reward) reward();
    AdReport::design(AdsGAEvents::RewardedAdReward);
    AdReport::adEvent(AdEventAction::RewardReceived, AdEventType::RewardedVideo, kPlacement);
}

void RewardedAdSlot::failedToShow(const AdError& error) {
    AdReport::adEvent(AdEventAction::FailedShow, AdEventType::RewardedVideo, kPlacement,
                      AdReport::latestAdError(error.message));
    AdReport::info("GT >> AdEvent:rAd:FailedShow");
}

void RewardedAdSlot::handleFailedToShow(const AdError& error) {
    // No advert comes with this call, so the screen is cleared by format; the handler in bind()
    // passes the advert itself.
    host_.dropFromScreen(engine::AdFormat::Rewarded);
    AdReport::info("GT >> Admob:rad:FailedToShow" + error.message);
}

void RewardedAdSlot::leftApplication() {
    AdMainThreadHop<RewardedAdSlot> h(host_.lifetime(), *this, host_.service());
    // Leaving the application is what records a click for this slot, one frame later.
    h.nextFrame([](RewardedAdSlot&) {
        AdReport::info("GT >> On Ad Clicked");
        AdReport::design(AdsGAEvents::RewardedAdClicked);
    });
}

void RewardedAdSlot::answerChanged() {
    // A load in flight is checked when it arrives.
    if (!handle || requestedNonPersonalised_ == host_.adRequest().nonPersonalised) return;
    // Only the advert is replaced; the callbacks of a show in progress are left in place.
    host_.retire(handle);
    handle.reset();
    load();
}

void RewardedAdSlot::destroyAll() {
    if (handle) handle->destroy();
    handle.reset();
    // This drops only the slot's share; a reward callback that still holds the handback keeps it
    // alive.
    currentHandback_.reset();
}
