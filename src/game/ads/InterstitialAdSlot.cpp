/*
 * Runs one interstitial advert from request to close and reports each moment to the log and
 * analytics. load() sends a request whose reply reaches loaded(); that keeps the advert in handle
 * and calls bind() to attach the screen and revenue handlers before show() can use it. inFlight
 * allows one request at a time, and requestedNonPersonalised_ remembers the consent choice the
 * last request was made under. Service callbacks come back to the slot through AdMainThreadHop,
 * and adverts being shown or replaced are passed to the host.
 */
#include "game/ads/InterstitialAdSlot.h"

#include "engine/services/AdsService.h"
#include "game/ads/AdMainThreadHop.h"
#include "game/ads/AdReport.h"
#include "game/ads/AdSlotHost.h"
#include "game/ads/FirebaseAdmobPaidAdEvents.h"
#include "game/core/Utilities.h"

using engine::AdError;
using engine::AdValue;
using engine::FullScreenAd;
using engine::InterstitialAd;

namespace {

// Filled by position, so the order must match Texts: neighbouring strings, and neighbouring
// events, share a type, and a swap would still compile. "iad" goes into the Admob lines, "iAd"
// into the AdEvent line.
const InterstitialAdSlot::Texts kFirstSlot{
    &FirebaseAdmobPaidAdEvents::InterstitialAd_OnPaidEvent,
    "iad",
    "iAd",
    InterstitialAdSlot::firstPlacement,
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

// admob("iad", "Loaded") gives "GT >> Admob:iad:Loaded".
std::string admob(const char* tag, const char* moment) {
    return std::string("GT >> Admob:") + tag + ":" + moment;
}

}  // namespace

InterstitialAdSlot::InterstitialAdSlot(AdSlotHost& host, const std::string& unitId)
    : InterstitialAdSlot(host, unitId, kFirstSlot) {}

// The unit id and texts are kept as references, so both must outlive the slot; a temporary string
// would leave unitId_ dangling.
InterstitialAdSlot::InterstitialAdSlot(AdSlotHost& host, const std::string& unitId,
                                       const Texts& texts)
    : host_(host), unitId_(unitId), texts_(texts) {}

// Being static, it has no slot texts to read. A show() refused because nothing is ready is
// reported there instead, under the slot's own placement.
void InterstitialAdSlot::reportFailedShow(const AdError& error) {
    AdReport::adEvent(AdEventAction::FailedShow, AdEventType::Interstitial, firstPlacement,
                      AdReport::latestAdError(error.message));
    AdReport::info("GT >> AdEvent:iAd:FailedShow");
}

bool InterstitialAdSlot::ready() const {
    // Holding an advert is not enough: it must still be showable.
    return handle && handle->canShow();
}

void InterstitialAdSlot::load() {
    engine::AdsService* ads = host_.service();
    if (ready() || !host_.initialised() || host_.removeAds() || inFlight || !ads)
        return;
    // A handle that gets this far is held but can no longer be shown.
    if (handle) {
        host_.retire(handle);
        handle.reset();
    }
    AdReport::info(admob(texts_.tag, "LoadRequest"));
    AdReport::design(texts_.load);
    // The remembered flag comes from the very request that is sent, so the later comparison
    // matches what was asked.
    const engine::AdRequest request = host_.adRequest();
    requestedNonPersonalised_ = request.nonPersonalised;
    // Set before the call goes out: were a reply handled before the call returned, setting it
    // afterwards would leave it true and block later loads.
    inFlight = true;
    AdReport::info(texts_.loadingLine);
    AdReport::adEvent(AdEventAction::Request, AdEventType::Interstitial, texts_.placement);
    AdMainThreadHop<InterstitialAdSlot> h(host_.lifetime(), *this, ads);
    ads->loadInterstitial(unitId_, request,
                          [h](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
                              h.now([ad = std::move(ad), error = std::move(error)](
                                        InterstitialAdSlot& s) { s.loaded(ad, error); });
                          });
}

void InterstitialAdSlot::loaded(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
    // The answer changed while the request was out. Asked with false and now true, the advert is
    // destroyed and load() asks again, recording true. inFlight must be cleared first or load()
    // would return at once.
    if (ad && !error && requestedNonPersonalised_ != host_.adRequest().nonPersonalised) {
        ad->destroy();
        inFlight = false;
        load();
        return;
    }
    const std::string text = AdReport::errorText(error);
    if (!ad || error) {
        AdReport::info(admob(texts_.tag, "NoInventory :: ") + text);
        AdReport::design(texts_.noInventory);
        inFlight = false;
        AdReport::info(std::string(texts_.failedName) + " ad failed to load an ad with error : " +
                       text);
        // An advert delivered together with an error counts as a failure and is not kept.
        if (ad) ad->destroy();
        return;
    }
    AdReport::info(std::string(texts_.loadedName) +
                   " ad loaded with response : " + ad->responseInfo().toString());
    AdReport::info(admob(texts_.tag, "Loaded"));
    AdReport::design(texts_.loaded);
    AdReport::adEvent(AdEventAction::Loaded, AdEventType::Interstitial, texts_.placement);
    inFlight = false;
    if (handle && handle != ad) host_.retire(handle);
    handle = ad;
    bind(ad);
}

void InterstitialAdSlot::bind(const std::shared_ptr<InterstitialAd>& ad) {
    AdMainThreadHop<InterstitialAdSlot> h(host_.lifetime(), *this, host_.service());
    // The handlers are given to the advert itself, so capturing a shared_ptr in them could make it
    // keep itself alive.
    std::weak_ptr<FullScreenAd> weak = ad;
    ad->setOnFullScreenOpened([h] {
        h.now([](InterstitialAdSlot& s) {
            AdReport::info(admob(s.texts_.tag, "Displayed"));
            AdReport::design(s.texts_.displayed);
            AdReport::adEvent(AdEventAction::Show, AdEventType::Interstitial, s.texts_.placement);
        });
    });
    ad->setOnFullScreenClosed([h, weak] {
        h.now([weak](InterstitialAdSlot& s) {
            AdReport::info(admob(s.texts_.tag, "Closed"));
            AdReport::design(s.texts_.closed);
            AdReport::info(s.texts_.closedLine);
            auto closed = weak.lock();
            s.host_.offScreen(closed);
            // Only the advert that closed is cleared; a newer one already in handle stays. The
            // locked pointer keeps the closed advert alive until destroy().
            if (closed && s.handle == closed) s.handle.reset();
            if (closed) closed->destroy();
        });
    });
    ad->setOnImpressionRecorded([h] {
        h.now([](InterstitialAdSlot& s) {
            AdReport::info(admob(s.texts_.tag, "Clicked"));
            AdReport::design(s.texts_.clicked);
            AdReport::adEvent(AdEventAction::Clicked, AdEventType::Interstitial,
                              s.texts_.placement);
        });
    });
    ad->setOnPaid([h](const AdValue& value) {
        h.now([value](InterstitialAdSlot& s) {
            // texts_.paid is a member pointer, which lets each slot reach its own relay method
            // through the same code.
            if (FirebaseAdmobPaidAdEvents* relay = s.host_.paidRelay())
                (relay->*(s.texts_.paid))(value);
        });
    });
    ad->setOnFullScreenFailed([h, weak](const AdError& error) {
        h.now([weak, error](InterstitialAdSlot& s) {
            auto failed = weak.lock();
            s.host_.offScreen(failed);
            s.reportFailedShow(error);
            // handle is not cleared here; if the advert can no longer be shown, the next load()
            // retires it.
            s.host_.dropIfRetired(failed);
        });
    });
}

void InterstitialAdSlot::show() {
    if (host_.removeAds() || !host_.initialised()) return;
    if (!ready()) {
        AdReport::adEvent(AdEventAction::FailedShow, AdEventType::Interstitial, texts_.placement,
                          AdReport::latestAdError(latestError));
        AdReport::info(std::string("GT >> AdEvent:") + texts_.eventTag + ":FailedShow");
        return;
    }
    // This copy keeps the advert alive through show() even if handle is reset meanwhile.
    std::shared_ptr<InterstitialAd> ad = handle;
    Utilities::isAppOpenAd_NoDisplay = true;
    // Registered before show(), so the closed and failed handlers have something to take off
    // screen.
    host_.putOnScreen(ad);
    AdReport::info(admob(texts_.tag, "ShowCall"));
    AdReport::design(texts_.show);
    AdReport::info(admob(texts_.tag, "WillDisplay"));
    AdReport::design(texts_.willDisplay);
    ad->show();
}

void InterstitialAdSlot::answerChanged() {
    // A load in flight is checked when it arrives.
    if (!handle || requestedNonPersonalised_ == host_.adRequest().nonPersonalised) return;
    // handle is emptied before load(), which would otherwise return early for an advert that is
    // still ready.
    host_.retire(handle);
    handle.reset();
    load();
}

void InterstitialAdSlot::destroyAll() {
    if (handle) handle->destroy();
    handle.reset();
}
