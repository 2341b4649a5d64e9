/*
 * Keeps one app-open advert loaded and shows it on request or when the player comes back to the
 * game. load() sends a request whose answer reaches loaded() through AdMainThreadHop; loaded()
 * stores the advert in handle, binds its callbacks and shows it at once if showOnLoad was set. A
 * close and a failure to show both go through gone() and then load(), so a replacement is
 * requested as soon as an advert ends. applicationPaused() compares the window's hidden time
 * before and after a pause to decide whether a return deserves show().
 */
#include "game/ads/AppOpenAdSlot.h"

#include "engine/device/AppVisibility.h"
#include "engine/services/AdsService.h"
#include "game/ads/AdMainThreadHop.h"
#include "game/ads/AdReport.h"
#include "game/ads/AdSlotHost.h"
#include "game/ads/FirebaseAdmobPaidAdEvents.h"

using engine::AdError;
using engine::AdValue;
using engine::AppOpenAd;
using engine::FullScreenAd;

namespace {

constexpr const char* kPlacement = "AppOpenPlacement";
// Age counts from the advert's arrival and the limit is exclusive: one loaded at 10:00 is ready at
// 13:59 and no longer at 14:00.
constexpr auto kFreshFor = std::chrono::hours(4);

}  // namespace

AppOpenAdSlot::AppOpenAdSlot(AdSlotHost& host, const std::string& unitId) : host_(host), unitId_(unitId) {}

bool AppOpenAdSlot::ready() const {
    return handle && handle->canShow() && host_.utcNow() - loadTime < kFreshFor;
}

void AppOpenAdSlot::load() {
    engine::AdsService* ads = host_.service();
    // A ready advert or a request in flight stops a second request. A handle that is stale or
    // cannot be shown does not, and is retired below.
    if (ready() || !host_.initialised() || host_.removeAds() || inFlight || !ads)
        return;
    if (handle) {
        host_.retire(handle);
        handle.reset();
    }
    AdReport::info("GT >> Admob:appOpen:LoadRequest");
    AdReport::adEvent(AdEventAction::Request, AdEventType::OfferWall, kPlacement);
    AdReport::design(AdsGAEvents::AppOpenAd_Load);
    const engine::AdRequest request = host_.adRequest();
    // Consent can change before the answer arrives, so the value sent is kept for loaded() and
    // answerChanged() to compare with the current one.
    requestedNonPersonalised_ = request.nonPersonalised;
    // Set before the call, because an answer delivered during loadAppOpen() would clear it first
    // and a later assignment would block further loads.
    inFlight = true;
    AdMainThreadHop<AppOpenAdSlot> h(host_.lifetime(), *this, ads);
    ads->loadAppOpen(unitId_, request,
                     [h](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
                         h.now([ad = std::move(ad), error = std::move(error)](AppOpenAdSlot& s) {
                             s.loaded(ad, error);
                         });
                     });
}

void AppOpenAdSlot::loaded(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
    inFlight = false;
    // The consent answer changed during the load, so this advert is discarded and asked for again.
    // inFlight must already be false here or load() would return at once. showOnLoad stays as it
    // was, so the replacement can still show on arrival.
    if (ad && !error && requestedNonPersonalised_ != host_.adRequest().nonPersonalised) {
        ad->destroy();
        load();
        return;
    }
    if (!ad || error) {
        AdReport::info("GT >> Admob:appOpen:NoInventory :: " + AdReport::errorText(error));
        // A failed load also cancels the pending show on arrival. No retry starts here; a later
        // load() or show() makes the next request.
        showOnLoad = false;
        if (ad) ad->destroy();
        return;
    }
    AdReport::info("AppOpen ad loaded with response : " + ad->responseInfo().toString());
    if (handle && handle != ad) host_.retire(handle);
    handle = ad;
    loadTime = host_.utcNow();
    bind(ad);
    AdReport::info("GT >> Admob:appOpen:Loaded");
    AdReport::adEvent(AdEventAction::Loaded, AdEventType::OfferWall, kPlacement);
    AdReport::design(AdsGAEvents::AppOpenAd_Loaded);
    if (showOnLoad) {
        showOnLoad = false;
        show();
    }
}

void AppOpenAdSlot::bind(const std::shared_ptr<AppOpenAd>& ad) {
    AdMainThreadHop<AppOpenAdSlot> h(host_.lifetime(), *this, host_.service());
    // Held weakly, since a shared pointer captured in the advert's own callbacks would keep the
    // advert alive.
    std::weak_ptr<FullScreenAd> weak = ad;
    ad->setOnFullScreenOpened(
        [h] { h.now([](AppOpenAdSlot&) { AdReport::info("GT >> Admob:appOpen:Opened"); }); });
    ad->setOnImpressionRecorded([h] {
        // An impression is not a click: the show was reported when it started.
        h.now([](AppOpenAdSlot&) {
            AdReport::info("GT >> Admob:appOpen:DidRecordImpression");
            AdReport::design(AdsGAEvents::AppOpenAd_DidRecordImpression);
        });
    });
    ad->setOnFullScreenClosed([h, weak] {
        h.now([weak](AppOpenAdSlot& s) {
            AdReport::info("GT >> Admob:appOpen:Closed");
            AdReport::design(AdsGAEvents::AppOpenAd_Closed);
            s.gone(weak.lock());
            s.load();
        });
    });
    ad->setOnFullScreenFailed([h, weak](const AdError& error) {
        h.now([weak, error](AppOpenAdSlot& s) {
            AdReport::info("GT >> Admob:appOpen:FailedToShow :: " + error.message);
            AdReport::adEvent(AdEventAction::FailedShow, AdEventType::OfferWall, kPlacement);
            AdReport::design(AdsGAEvents::AppOpenAd_FailToShow);
            s.gone(weak.lock());
            s.load();
        });
    });
    ad->setOnPaid([h](const AdValue& value) {
        h.now([value](AppOpenAdSlot& s) {
            if (FirebaseAdmobPaidAdEvents* relay = s.host_.paidRelay())
                relay->AppOpen_OnPaidEvent(value);
        });
    });
}

// Clears the showing state even when the weak pointer has expired. handle is emptied only if it
// still holds this advert, so a newer one survives.
void AppOpenAdSlot::gone(const std::shared_ptr<FullScreenAd>& ad) {
    showing = false;
    host_.offScreen(ad);
    if (!ad) return;
    if (handle == ad) handle.reset();
    ad->destroy();
}

void AppOpenAdSlot::show() {
    if (host_.removeAds() || !host_.initialised() || showing ||
        host_.fullScreenAdShowing())
        return;
    // The load started here does not set showOnLoad, so unless that was already set, the advert
    // waits for a later show().
    if (!ready()) {
        load();
        return;
    }
    // Recorded before handle->show(), so that a failure reported during that call is undone by
    // gone() and not overwritten here.
    showing = true;
    host_.putOnScreen(handle);
    AdReport::info("GT >> Admob:appOpen:Show");
    AdReport::adEvent(AdEventAction::Show, AdEventType::OfferWall, kPlacement);
    AdReport::design(AdsGAEvents::AppOpenAd_Show);
    handle->show();
}

void AppOpenAdSlot::applicationPaused(bool paused) {
    if (paused) {
        // Remembered so that returning from a full-screen advert does not bring up another one;
        // the flag is used up by that one return.
        pausedWhileAdShowing = host_.fullScreenAdShowing();
        hiddenSecondsAtPause_ = engine::AppVisibility::hiddenSeconds();
        timesHiddenAtPause_ = engine::AppVisibility::timesHidden();
        // The window may go out of sight just before the game hears it is paused.
        hiddenAtPause_ = engine::AppVisibility::hidden();
        return;
    }
    if (pausedWhileAdShowing) {
        pausedWhileAdShowing = false;
        return;
    }
    // Covered by another window, or back after a moment: the player never left the game.
    const bool hidden =
        hiddenAtPause_ || engine::AppVisibility::timesHidden() != timesHiddenAtPause_;
    const double away = engine::AppVisibility::hiddenSeconds() - hiddenSecondsAtPause_;
    // With the default of 30 seconds, a hidden total of 100 at the pause and 125 on return gives
    // 25 and no advert; 130 gives 30 and calls show().
    if (!hidden || away < minimumAwaySeconds) return;
    if (!host_.fullScreenAdShowing() && !showing) show();
}

void AppOpenAdSlot::answerChanged() {
    // A load in flight is checked when it arrives; the advert on screen plays out.
    if (!handle || showing ||
        requestedNonPersonalised_ == host_.adRequest().nonPersonalised)
        return;
    // The handle has to be emptied before load(), which returns early while a ready advert is
    // held.
    host_.retire(handle);
    handle.reset();
    load();
}

void AppOpenAdSlot::destroyAll() {
    if (handle) handle->destroy();
    handle.reset();
}
