/*
 * Runs the bottom banner from request to close, with status recording how far it has got. load()
 * creates a view through request() if there is none and starts loading it; the view's callbacks
 * return in the next frame to loaded(), loadFailed(), clicked() and closed(). view is the current
 * banner, while onScreen is the one whose advertiser page is open. The two can differ once a
 * clicked banner is hidden or replaced, so each handler compares the reporting view with view
 * before changing status.
 */
#include "game/ads/BannerAdSlot.h"

#include "engine/services/AdsService.h"
#include "game/ads/AdMainThreadHop.h"
#include "game/ads/AdReport.h"
#include "game/ads/AdSlotHost.h"
#include "game/ads/FirebaseAdmobPaidAdEvents.h"
#include "game/core/Utilities.h"

using engine::AdError;
using engine::AdValue;
using engine::BannerView;

namespace {

constexpr const char* kPlacement = "BannerPlacement";
constexpr const char* kKeyword = "unity-admob-sample";

// A banner goes on screen as soon as it has loaded, so the load and the show are reported
// together.
void reportShown() {
    AdReport::info("GT >> Admob:banner:Loaded");
    AdReport::design(AdsGAEvents::BannerAd_Loaded);
    AdReport::adEvent(AdEventAction::Loaded, AdEventType::Banner, kPlacement);
    AdReport::design(AdsGAEvents::BannerAd_Show);
    AdReport::adEvent(AdEventAction::Show, AdEventType::Banner, kPlacement);
}

}  // namespace

BannerAdSlot::BannerAdSlot(AdSlotHost& host, const std::string& unitId) : host_(host), unitId_(unitId) {}

void BannerAdSlot::request() {
    // The old view is given up before the service is checked, so without a service the slot ends
    // up with no view. load() tests for that after calling here.
    if (view) {
        retire(view);
        view.reset();
    }
    engine::AdsService* ads = host_.service();
    if (!ads) return;
    const engine::AdSize size = ads->anchoredAdaptiveBannerSize(engine::AdsService::fullWidth);
    status = AdLoadingStatus::NotLoaded;
    view = ads->createBannerView(unitId_, size, engine::AdPosition::Bottom);
    AdMainThreadHop<BannerAdSlot> h(host_.lifetime(), *this, ads);
    // Weak, so the view's own callbacks do not keep it alive, and a report from a view already
    // released is dropped when lock() fails.
    std::weak_ptr<BannerView> weak = view;
    view->setOnLoaded([h, weak] {
        h.nextFrame([weak](BannerAdSlot& s) {
            if (auto v = weak.lock()) s.loaded(v);
        });
    });
    view->setOnLoadFailed([h, weak](const AdError& error) {
        h.nextFrame([weak, error](BannerAdSlot& s) {
            if (auto v = weak.lock()) s.loadFailed(v, error);
        });
    });
    view->setOnFullScreenOpened([h, weak] {
        h.nextFrame([weak](BannerAdSlot& s) {
            if (auto v = weak.lock()) s.clicked(v);
        });
    });
    view->setOnFullScreenClosed([h, weak] {
        h.nextFrame([weak](BannerAdSlot& s) {
            if (auto v = weak.lock()) s.closed(v);
        });
    });
    view->setOnPaid([h](const AdValue& value) {
        h.nextFrame([value](BannerAdSlot& s) {
            if (FirebaseAdmobPaidAdEvents* relay = s.host_.paidRelay())
                relay->BannerAd_OnPaidEvent(value);
        });
    });
}

void BannerAdSlot::load() {
    if (host_.removeAds() || !host_.initialised()) return;
    if (!view && status != AdLoadingStatus::Loading) request();
    // Only a load in progress or a missing view stops here. After NoInventory the same view is
    // loaded again, with no new one created.
    if (status == AdLoadingStatus::Loading || !view) return;
    AdReport::design(AdsGAEvents::BannerAd_Load);
    engine::AdRequest request = host_.adRequest();
    requestedNonPersonalised_ = request.nonPersonalised;
    request.keywords.emplace_back(kKeyword);
    view->load(request);
    // Setting this after view->load() cannot overwrite a result, because the callbacks wait for
    // the next frame.
    status = AdLoadingStatus::Loading;
    AdReport::info("GT >> Admob:Banner:LoadRequest");
    AdReport::adEvent(AdEventAction::Request, AdEventType::Banner, kPlacement);
    AdReport::info("GT >> AdEvent:bAd:Request");
}

// With no view, or after a failed load, this starts a load and loaded() shows the result.
// Otherwise only a NotLoaded view is shown, such as one whose advertiser page was opened; while
// Loading or Loaded nothing happens.
void BannerAdSlot::show() {
    if (!view || status == AdLoadingStatus::NoInventory) {
        load();
        return;
    }
    AdMainThreadHop<BannerAdSlot> h(host_.lifetime(), *this, host_.service());
    h.nextFrame([](BannerAdSlot& s) {
        // Tested inside the deferred call, because hide() or a new load may have come in since
        // show() was called.
        if (s.status != AdLoadingStatus::NotLoaded || !s.view) return;
        s.status = AdLoadingStatus::Loaded;
        reportShown();
        s.view->show();
    });
}

// The view is given up, not kept for reuse, so the next show() finds none and loads a fresh
// banner.
void BannerAdSlot::hide() {
    if (view) {
        retire(view);
        view.reset();
    }
    // A load in flight on the destroyed view can never report; left Loading, no banner
    // would be requested again for the rest of the run.
    if (status == AdLoadingStatus::Loading) status = AdLoadingStatus::NotLoaded;
}

void BannerAdSlot::retire(const std::shared_ptr<BannerView>& v) {
    if (!v) return;
    // The advertiser's page is still open: keep the view until it reports the close.
    if (v == onScreen) {
        v->hide();
        return;
    }
    v->destroy();
}

void BannerAdSlot::loaded(const std::shared_ptr<BannerView>& v) {
    // A late report from a view that hide() or request() gave up must not change the status of its
    // successor.
    if (v != view) return;
    status = AdLoadingStatus::Loaded;
    reportShown();
    v->show();
}

void BannerAdSlot::loadFailed(const std::shared_ptr<BannerView>& v, const AdError& error) {
    if (v != view) return;
    // The view stays in place; this status is what makes the next show() call load() again.
    status = AdLoadingStatus::NoInventory;
    AdReport::info("GT >> Admob:banner:NoInventory :: " + error.message);
    AdReport::design(AdsGAEvents::BannerAd_NoInventory);
}

void BannerAdSlot::clicked(const std::shared_ptr<BannerView>& v) {
    if (v != view) return;
    // Back to NotLoaded, so that show() will put this same view on screen again without a new
    // request.
    status = AdLoadingStatus::NotLoaded;
    AdReport::info("GT >> Admob:banner:Clicked");
    AdReport::design(AdsGAEvents::BannerAd_Clicked);
    Utilities::isAppOpenAd_NoDisplay = true;
    onScreen = v;
    host_.refreshFullScreenFlag();
    AdReport::adEvent(AdEventAction::Clicked, AdEventType::Banner, kPlacement);
}

void BannerAdSlot::closed(const std::shared_ptr<BannerView>& v) {
    // The caller's locked pointer keeps v alive after this reset, so it can still be destroyed
    // below.
    if (v == onScreen) onScreen.reset();
    host_.refreshFullScreenFlag();
    AdReport::info("GT >> Admob:banner:Closed");
    AdReport::design(AdsGAEvents::BannerAd_Closed);
    AdReport::info("GT >> AdEvent:bAd:Closed");
    // The current banner is kept and can be shown again. Any other view was only hidden by
    // retire() while its page was open, and is destroyed now.
    if (v == view) {
        status = AdLoadingStatus::NotLoaded;
    } else {
        v->destroy();
    }
}

void BannerAdSlot::handleOpened() {
    AdMainThreadHop<BannerAdSlot> h(host_.lifetime(), *this, host_.service());
    h.nextFrame([](BannerAdSlot&) { AdReport::info("GT >> Admob:banner:LeaveApplication"); });
}

void BannerAdSlot::answerChanged() {
    if (!view || status == AdLoadingStatus::NotLoaded ||
        requestedNonPersonalised_ == host_.adRequest().nonPersonalised)
        return;
    // hide() drops the view and turns Loading into NotLoaded; without that, load() would return
    // early and the request under the old answer would stand.
    hide();
    load();
}

void BannerAdSlot::destroyAll() {
    for (const auto& v : {view, onScreen})
        if (v) v->destroy();
    view.reset();
    onScreen.reset();
}
