/*
 * Drives a simulated advert service on a hand-set clock and checks what a game would be told, in
 * which order and on which thread. The fixture builds the service with make, and pollAt moves
 * time; loads, shows and closes are asked for between polls and reported by a later one. Handlers
 * write short strings to a shared journal, which the tests compare as a list. The usual course is
 * make, a first poll to set the time, load, show, a poll that opens the advert, closeCurrent and a
 * poll that reports the end.
 */
#include "services/SimulatedAds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/ScopedGlobals.h"
#include "engine/core/MainThreadQueue.h"

using engine::AdapterState;
using engine::AdapterStatus;
using engine::AdError;
using engine::AdFormat;
using engine::AdPosition;
using engine::AdPrecision;
using engine::AdReward;
using engine::AdsService;
using engine::AdValue;
using engine::BannerView;
using engine::FullScreenAd;
using engine::MainThreadQueue;
using engine::RewardedAd;
using engine::SimulatedAds;
using engine::SimulatedAdsSettings;

namespace {

// What the game was told, in order, and on which thread. Handlers may run on the service's
// thread, hence the lock.
class Journal {
public:
    // The text and the thread go in under one lock, so entry i and thread i always belong to the
    // same call.
    void add(std::string entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
        threads_.push_back(std::this_thread::get_id());
    }
    // Returns a copy, so the caller can compare it without holding the lock. Copies from here and
    // from threads() match up only if no handler runs between the two calls.
    std::vector<std::string> entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
        threads_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
    std::vector<std::thread::id> threads_;
};

// Puts the value into one comparable string: 4321 micros in USD with a precision whose number is 1
// gives "paid:4321:USD:1".
std::string paidEntry(const AdValue& v) {
    return "paid:" + std::to_string(v.valueMicros) + ":" + v.currencyCode + ":" +
           std::to_string(static_cast<int>(v.precision));
}

// Every latency 1 s, everything fills, adverts stay until closed from outside.
SimulatedAdsSettings quickSettings() {
    SimulatedAdsSettings s;
    // Initialisation is due at the first poll, so tests of loading need not wait for it.
    s.initLatencySeconds = 0.0;
    for (AdFormat f :
         {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner}) {
        s.format(f).fillRate = 1.0;
        s.format(f).loadLatencySeconds = 1.0;
        s.format(f).lengthSeconds = 10.0;
    }
    // Without this an advert would leave the screen by itself, and closeCurrent would find nothing
    // to close.
    s.autoClose = false;
    // With 0 a displayed banner keeps its first creative, so polling for several seconds adds no
    // further entries.
    s.bannerRefreshSeconds = 0.0;
    return s;
}

// The outcome of one load. A load may fail without an error object, leaving both ad and error
// empty, so completed is what tells that from a load still pending.
struct Loaded {
    std::shared_ptr<FullScreenAd> ad;
    std::optional<AdError> error;
    bool completed = false;
};

class SimulatedAdsTest : public ::testing::Test {
protected:
    ScopedGlobals globals_;
    // Members are destroyed in reverse order, which would take the journal away before the service
    // whose hook and handlers write to it. Ending the service here keeps the journal alive for its
    // last calls, and the globals in place until it is gone.
    void TearDown() override {
        ads.reset();
        globals_.reset();
    }

    // Replaces any earlier service, but leaves the journal and now as they were. Tests that loop
    // over cases therefore clear the journal and poll at their own starting time again.
    void make(SimulatedAdsSettings settings = quickSettings()) {
        ads = std::make_unique<SimulatedAds>(std::move(settings));
        // The hook writes to the same journal as the handlers, so a test can check that the app
        // pauses before "opened" and resumes before "closed".
        ads->setApplicationPauseHook(
            [this](bool paused) { journal.add(paused ? "paused" : "resumed"); });
    }

    // Moves to an absolute time, not by a step. Waiting for the callbacks means that handlers due
    // at this poll have finished on the worker thread too, so results can be read right after.
    void pollAt(double time) {
        now = time;
        ads->poll(now);
        ads->waitForCallbacks();
    }

    // Requests now; the result is filled in by a later poll.
    void request(AdFormat format, Loaded& out) {
        // The handler is generic because each load hands over its own pointer type. It holds out
        // by reference, so the Loaded must outlive the poll that answers it.
        auto handler = [&out](auto ad, std::optional<AdError> error) {
            out.ad = std::move(ad);
            out.error = std::move(error);
            out.completed = true;
        };
        switch (format) {
            case AdFormat::Interstitial:
                ads->loadInterstitial("unit", {}, handler);
                break;
            case AdFormat::Rewarded:
                ads->loadRewarded("unit", {}, handler);
                break;
            case AdFormat::AppOpen:
                ads->loadAppOpen("unit", {}, handler);
                break;
            case AdFormat::Banner:
                FAIL() << "banners load through their view";
        }
    }

    // Loads and binds every handler to the journal.
    std::shared_ptr<FullScreenAd> load(AdFormat format) {
        Loaded result;
        request(format, result);
        // Polls exactly when the load is due and leaves now there: loading at 0 with a latency of
        // 1 s ends at 1, so tests that show the advert next often open it at 2.
        pollAt(now + ads->settings().format(format).loadLatencySeconds);
        EXPECT_TRUE(result.completed);
        // A failed load gives null, so callers that expect an advert check it before use.
        if (result.ad) bind(*result.ad);
        return result.ad;
    }

    std::shared_ptr<RewardedAd> loadRewarded() {
        // Also null when the load itself gave null.
        return std::dynamic_pointer_cast<RewardedAd>(load(AdFormat::Rewarded));
    }

    // The handlers hold the fixture's this, so they must not run once the journal is gone;
    // TearDown sees to that.
    void bind(FullScreenAd& ad) {
        ad.setOnFullScreenOpened([this] { journal.add("opened"); });
        ad.setOnFullScreenClosed([this] { journal.add("closed"); });
        ad.setOnFullScreenFailed([this](const AdError& e) { journal.add("failed:" + e.message); });
        ad.setOnImpressionRecorded([this] { journal.add("impression"); });
        ad.setOnPaid([this](const AdValue& v) { journal.add(paidEntry(v)); });
    }

    void bind(BannerView& view) {
        view.setOnLoaded([this] { journal.add("loaded"); });
        view.setOnLoadFailed([this](const AdError& e) { journal.add("loadFailed:" + e.message); });
        view.setOnFullScreenOpened([this] { journal.add("opened"); });
        view.setOnFullScreenClosed([this] { journal.add("closed"); });
        view.setOnPaid([this](const AdValue& v) { journal.add(paidEntry(v)); });
    }

    void showRewarded(RewardedAd& ad) {
        ad.show([this](const AdReward& r) {
            // The amount is cut to a whole number for the text, so a reward of type Reward and
            // amount 1 reads "reward:Reward:1".
            journal.add("reward:" + r.type + ":" + std::to_string(static_cast<int>(r.amount)));
        });
    }

    std::unique_ptr<SimulatedAds> ads;
    Journal journal;
    // The time of the last poll, from which load and many tests count onwards.
    double now = 0.0;
};

// Drops the entries that begin with prefix. Tests use it for "paid" entries when the value is
// drawn from a range and its text cannot be known beforehand.
std::vector<std::string> entriesWithout(const std::vector<std::string>& entries,
                                        const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : entries) {
        if (e.rfind(prefix, 0) != 0) out.push_back(e);
    }
    return out;
}

}  // namespace

// --- Initialisation ---------------------------------------------------------------------------

TEST_F(SimulatedAdsTest, DefaultAdaptersNameEachConsentNetworkOnceAndOneThatTakesNone) {
    const std::vector<AdapterStatus> adapters = SimulatedAdsSettings::defaultAdapters();
    const std::vector<std::string> networks{"tapjoy", "unity", "applovin", "ironsource", "pangle"};
    // Must hold before the loops, which index adapters by the position of a network's name.
    ASSERT_EQ(adapters.size(), networks.size() + 1);
    for (std::size_t i = 0; i < networks.size(); ++i) {
        EXPECT_NE(adapters[i].className.find(networks[i]), std::string::npos)
            << adapters[i].className;
        // Each name may appear in its own adapter only. As the sixth adapter is compared with all
        // five names, it is shown to belong to none of them.
        for (std::size_t j = 0; j < adapters.size(); ++j) {
            if (j == i) continue;
            EXPECT_EQ(adapters[j].className.find(networks[i]), std::string::npos);
        }
    }
    EXPECT_EQ(std::count_if(adapters.begin(), adapters.end(),
                            [](const AdapterStatus& a) { return a.state == AdapterState::Ready; }),
              5);
}

TEST_F(SimulatedAdsTest, InitialisationCompletesAfterItsLatencyWithTheAdapters) {
    struct Case {
        const char* name;
        SimulatedAdsSettings::InitFailure failure;
        bool offline;
        bool completes;
        bool anyReady;
        const char* notReadyText;
    };
    using F = SimulatedAdsSettings::InitFailure;
    const Case cases[] = {
        {"normal", F::None, false, true, true, nullptr},
        {"adapters not ready", F::AdaptersNotReady, false, true, false, "Initialization failed."},
        {"offline", F::None, true, true, false, "Network unavailable."},
        {"never completes", F::NeverCompletes, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedAdsSettings s = quickSettings();
        s.initLatencySeconds = 2.0;
        s.initFailure = c.failure;
        s.offline = c.offline;
        make(s);
        std::optional<std::vector<AdapterStatus>> reported;
        int calls = 0;
        ads->initialize([&](const std::vector<AdapterStatus>& a) {
            reported = a;
            ++calls;
        });
        // The first poll starts the clock, so a latency of 2 s ends at 12: nothing at 11.99, the
        // report at 12.
        pollAt(10.0);
        pollAt(11.99);
        EXPECT_FALSE(reported);
        pollAt(12.0);
        // A much later poll shows that the callback is not repeated, which calls == 1 checks
        // below.
        pollAt(100.0);
        EXPECT_EQ(ads->initialized(), c.completes);
        if (!c.completes) {
            EXPECT_EQ(calls, 0);
            continue;
        }
        ASSERT_EQ(calls, 1);
        ASSERT_EQ(reported->size(), s.adapters.size());
        for (std::size_t i = 0; i < s.adapters.size(); ++i) {
            const AdapterStatus& a = (*reported)[i];
            EXPECT_EQ(a.className, s.adapters[i].className);
            if (c.anyReady) {
                EXPECT_EQ(a.state, s.adapters[i].state);
                EXPECT_EQ(a.description, s.adapters[i].description);
            } else {
                // When nothing is ready the adapters are still all listed, each with the text for
                // the cause, rather than an empty list.
                EXPECT_EQ(a.state, AdapterState::NotReady);
                EXPECT_EQ(a.description, c.notReadyText);
            }
        }
        EXPECT_EQ(ads->adapters().size(), s.adapters.size());
    }
}

// --- Loading ----------------------------------------------------------------------------------

TEST_F(SimulatedAdsTest, LoadCompletesOnlyOnceItsLatencyHasPassed) {
    // Three different latencies, so a format that used another's would answer too early or too
    // late.
    SimulatedAdsSettings s = quickSettings();
    s.interstitial.loadLatencySeconds = 1.5;
    s.rewarded.loadLatencySeconds = 2.5;
    s.appOpen.loadLatencySeconds = 0.75;
    make(s);
    pollAt(5.0);
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
        SCOPED_TRACE(std::string(engine::adFormatName(f)));
        const double latency = s.format(f).loadLatencySeconds;
        const double start = now;
        Loaded result;
        request(f, result);
        pollAt(start + latency - 0.01);
        EXPECT_FALSE(result.completed);
        // The limit itself counts as passed. The starts 5, 6.5 and 9 and the latencies are exact
        // in binary, so the sum meets the due time without rounding.
        pollAt(start + latency);
        ASSERT_TRUE(result.completed);
        ASSERT_TRUE(result.ad);
        EXPECT_FALSE(result.error);
        EXPECT_EQ(result.ad->format(), f);
        EXPECT_TRUE(result.ad->canShow());
    }
}

TEST_F(SimulatedAdsTest, RequestBeforeTheFirstPollWaitsFromTheFirstPoll) {
    make();
    Loaded result;
    request(AdFormat::Interstitial, result);
    // The jump to 50 is not taken as 50 s of waiting: the load counts from this poll and is due at
    // 51.
    pollAt(50.0);
    EXPECT_FALSE(result.completed);
    pollAt(51.0);
    EXPECT_TRUE(result.completed);
}

TEST_F(SimulatedAdsTest, FailedLoadsCarryTheErrorText) {
    struct Case {
        const char* name;
        double fillRate;
        bool offline;
        const char* injected;  // null: nothing injected
        std::optional<std::string> error;
        int code;
    };
    // The offline row keeps a fill rate of 1, so its error can come only from the network. The
    // last row expects neither advert nor error.
    const Case cases[] = {
        {"fill rate 0", 0.0, false, nullptr, "NoFill", 3},
        {"offline", 1.0, true, nullptr, "Offline", 2},
        {"injected", 1.0, false, "InternalError", "InternalError", 0},
        {"injected without error object", 1.0, false, "", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::string(engine::adFormatName(f)));
            SimulatedAdsSettings s = quickSettings();
            s.format(f).fillRate = c.fillRate;
            s.offline = c.offline;
            make(s);
            if (c.injected) ads->injectLoadFailure(f, c.injected);
            pollAt(0.0);
            Loaded result;
            request(f, result);
            pollAt(1.0);
            ASSERT_TRUE(result.completed);
            EXPECT_FALSE(result.ad);
            // An assertion that ends the test, because the error is dereferenced next.
            ASSERT_EQ(result.error.has_value(), c.error.has_value());
            if (c.error) {
                EXPECT_EQ(result.error->message, *c.error);
                EXPECT_EQ(result.error->code, c.code);
            }
        }
    }
}

TEST_F(SimulatedAdsTest, InjectedLoadFailuresAreUsedUpInOrderAndOnlyForTheirFormat) {
    make();
    ads->injectLoadFailure(AdFormat::Rewarded, "NoFill", 2);
    ads->injectLoadFailure(AdFormat::Rewarded, "InvalidRequest");
    pollAt(0.0);
    // Loading another format first must not use up a failure queued for rewarded adverts.
    EXPECT_TRUE(load(AdFormat::Interstitial));
    std::vector<std::string> errors;
    for (int i = 0; i < 4; ++i) {
        Loaded result;
        request(AdFormat::Rewarded, result);
        pollAt(now + 1.0);
        errors.push_back(result.error ? result.error->message : (result.ad ? "filled" : "?"));
    }
    // The count of 2 gives NoFill twice, then the single InvalidRequest, and the fourth load fills
    // since the queue is empty.
    EXPECT_EQ(errors, (std::vector<std::string>{"NoFill", "NoFill", "InvalidRequest", "filled"}));
}

TEST_F(SimulatedAdsTest, SetOfflineTakesEffectForLaterLoads) {
    make();
    pollAt(0.0);
    // This load filled, so the failure after the switch can come only from going offline.
    EXPECT_TRUE(load(AdFormat::Interstitial));
    ads->setOffline(true);
    Loaded result;
    request(AdFormat::Interstitial, result);
    pollAt(now + 1.0);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->message, "Offline");
    ads->setOffline(false);
    EXPECT_TRUE(load(AdFormat::Interstitial));
}

TEST_F(SimulatedAdsTest, FillFollowsTheRateAndRepeatsForTheSameSeed) {
    // Records 400 loads as a string of 1 for filled and 0 for not, on a new service each time, so
    // the seed alone decides the pattern.
    auto fills = [this](std::uint32_t seed) {
        SimulatedAdsSettings s = quickSettings();
        s.seed = seed;
        s.interstitial.fillRate = 0.5;
        s.interstitial.loadLatencySeconds = 0.0;
        make(s);
        std::string pattern;
        for (int i = 0; i < 400; ++i) {
            Loaded result;
            request(AdFormat::Interstitial, result);
            // With no latency the load is answered by this very poll, while result is still alive.
            pollAt(i);
            pattern += result.ad ? '1' : '0';
        }
        return pattern;
    };
    const std::string a = fills(7);
    EXPECT_EQ(a, fills(7));
    EXPECT_NE(a, fills(8));
    const auto filled = std::count(a.begin(), a.end(), '1');
    // Half of 400 is 200 with a standard deviation of 10, so 150 to 250 is a wide margin. The
    // fixed seed also gives the same count on every run.
    EXPECT_GT(filled, 150);
    EXPECT_LT(filled, 250);
}

TEST_F(SimulatedAdsTest, ResponseNamesAReadyAdapter) {
    make();
    pollAt(0.0);
    std::set<std::string> ready;
    for (const AdapterStatus& a : ads->settings().adapters) {
        if (a.state == AdapterState::Ready) ready.insert(a.className);
    }
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        auto ad = load(AdFormat::Interstitial);
        ASSERT_TRUE(ad);
        const std::string name = ad->responseInfo().mediationAdapterClassName;
        EXPECT_TRUE(ready.count(name)) << name;
        EXPECT_NE(ad->responseInfo().toString().find(name), std::string::npos);
        seen.insert(name);
    }
    // Sixty loads must name every ready adapter at least once, and none that is not ready.
    EXPECT_EQ(seen, ready);

    // With no mediated network ready, the network's own demand fills.
    SimulatedAdsSettings s = quickSettings();
    s.initFailure = SimulatedAdsSettings::InitFailure::AdaptersNotReady;
    make(s);
    // The adapters' state comes with initialisation, which has no latency here and so is done at
    // the next poll, before the load is answered.
    ads->initialize({});
    pollAt(0.0);
    auto ad = load(AdFormat::Rewarded);
    ASSERT_TRUE(ad);
    const std::string house = ad->responseInfo().mediationAdapterClassName;
    EXPECT_FALSE(house.empty());
    EXPECT_FALSE(ready.count(house));
}

TEST_F(SimulatedAdsTest, LoadedAdvertExpires) {
    SimulatedAdsSettings s = quickSettings();
    s.appOpen.expirySeconds = 100.0;
    make(s);
    pollAt(0.0);
    auto ad = load(AdFormat::AppOpen);  // loaded at 1
    ASSERT_TRUE(ad);
    pollAt(100.99);
    EXPECT_TRUE(ad->canShow());
    // Loaded at 1 with a life of 100 s, it is gone at 101 exactly, the limit itself counting as
    // expired.
    pollAt(101.0);
    EXPECT_FALSE(ad->canShow());
    // Showing an expired advert does nothing on screen; the failure is told at the next poll.
    ad->show();
    EXPECT_FALSE(ads->isShowing());
    pollAt(101.1);
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"failed:AdExpired"}));
}

// --- Showing ----------------------------------------------------------------------------------

TEST_F(SimulatedAdsTest, FullScreenAdvertPausesTheAppUntilItCloses) {
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::AppOpen, AdFormat::Rewarded}) {
        SCOPED_TRACE(std::string(engine::adFormatName(f)));
        SimulatedAdsSettings s = quickSettings();
        // Equal limits leave one possible value, so the paid entry can be compared in full.
        s.format(f).minValueMicros = s.format(f).maxValueMicros = 4321;
        make(s);
        journal.clear();
        pollAt(0.0);
        auto ad = load(f);
        ASSERT_TRUE(ad);
        ad->show();
        // The service counts as showing from the call on, although the game hears of it only at
        // the next poll.
        EXPECT_TRUE(ads->isShowing());
        EXPECT_FALSE(ad->canShow());
        EXPECT_TRUE(journal.entries().empty()) << "nothing is told before the next frame";
        pollAt(2.0);
        EXPECT_EQ(journal.entries(),
                  (std::vector<std::string>{"paused", "opened", "impression", "paid:4321:USD:1"}));
        pollAt(5.0);
        auto showing = ads->currentShowing();
        ASSERT_TRUE(showing);
        EXPECT_EQ(showing->format, f);
        EXPECT_EQ(showing->unitId, "unit");
        EXPECT_TRUE(showing->opened);
        // Opened at the poll at 2 and read at 5, hence 3 seconds; the time of the show() call does
        // not count.
        EXPECT_DOUBLE_EQ(showing->secondsShown, 3.0);
        EXPECT_DOUBLE_EQ(showing->lengthSeconds, 10.0);
        EXPECT_FALSE(showing->rewardEarned);
        journal.clear();
        EXPECT_TRUE(ads->closeCurrent());
        pollAt(6.0);
        EXPECT_EQ(journal.entries(), (std::vector<std::string>{"resumed", "closed"}));
        EXPECT_FALSE(ads->isShowing());
        EXPECT_FALSE(ads->currentShowing());
        // With nothing on screen, closing reports false.
        EXPECT_FALSE(ads->closeCurrent());
    }
}

TEST_F(SimulatedAdsTest, RewardIsEarnedOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        bool watchToEnd;  // the control, at 3 s
        double closeAt;   // closeCurrent before the poll at this time
        bool rewarded;
    };
    // The advert opens at 2 and plays 10 s.
    const Case cases[] = {
        {"closed after playing out", false, 13.0, true},
        {"closed early", false, 11.9, false},
        {"watched to the end by the control", true, 4.0, true},
        {"watched to the end and closed in one frame", true, 3.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make();
        journal.clear();
        pollAt(0.0);
        auto ad = loadRewarded();
        ASSERT_TRUE(ad);
        showRewarded(*ad);
        pollAt(2.0);
        if (c.watchToEnd) {
            EXPECT_TRUE(ads->watchToEnd());
        }
        // Polls at each whole second before closeAt: 3 to 12 for 13.0 and 3 to 11 for 11.9. For
        // 3.0 there is no poll at all, so the control and the close fall into the same one.
        for (double t = 3.0; t < c.closeAt; t += 1.0) pollAt(t);
        EXPECT_TRUE(ads->closeCurrent());
        pollAt(c.closeAt);
        std::vector<std::string> expected{"paused", "opened", "impression"};
        // The reward has to arrive before "resumed" and "closed", even when everything happens in
        // one poll.
        if (c.rewarded) expected.push_back("reward:Reward:1");
        expected.push_back("resumed");
        expected.push_back("closed");
        EXPECT_EQ(entriesWithout(journal.entries(), "paid"), expected);
    }
}

TEST_F(SimulatedAdsTest, RewardIsReportedWhileTheAdvertIsStillOnScreen) {
    make();
    pollAt(0.0);
    auto ad = loadRewarded();
    showRewarded(*ad);
    pollAt(2.0);
    // 2 + 10 = 12, the moment it has played out. With autoClose off it stays on screen, so the
    // reward is the last entry.
    pollAt(12.0);
    EXPECT_EQ(journal.entries().back(), "reward:Reward:1");
    auto showing = ads->currentShowing();
    ASSERT_TRUE(showing);
    EXPECT_TRUE(showing->watchedToEnd);
    EXPECT_TRUE(showing->rewardEarned);
}

TEST_F(SimulatedAdsTest, PlayerClosesOnHisOwnAfterTheEndWhenAutoCloseIsOn) {
    SimulatedAdsSettings s = quickSettings();
    s.autoClose = true;
    s.autoCloseDelaySeconds = 1.5;
    make(s);
    pollAt(0.0);
    auto ad = loadRewarded();
    showRewarded(*ad);
    pollAt(2.0);  // opens; plays to 12, closed at 13.5
    pollAt(13.4);
    EXPECT_TRUE(ads->isShowing());
    pollAt(13.5);
    EXPECT_FALSE(ads->isShowing());
    EXPECT_EQ(entriesWithout(journal.entries(), "paid"),
              (std::vector<std::string>{"paused", "opened", "impression", "reward:Reward:1",
                                        "resumed", "closed"}));
}

TEST_F(SimulatedAdsTest, PaidEventCarriesMicrosCurrencyAndPrecision) {
    struct Case {
        AdFormat format;
        std::int64_t micros;
        AdPrecision precision;
    };
    // One value needs more than 32 bits and would be cut by a narrower type; 0 shows that a
    // worthless impression is still reported.
    const Case cases[] = {
        {AdFormat::Interstitial, 1234567, AdPrecision::Precise},
        {AdFormat::Rewarded, 0, AdPrecision::Unknown},
        {AdFormat::AppOpen, 9876543210LL, AdPrecision::PublisherProvided},
        {AdFormat::Banner, 250, AdPrecision::Estimated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::adFormatName(c.format)));
        SimulatedAdsSettings s = quickSettings();
        s.currencyCode = "EUR";
        s.format(c.format).minValueMicros = s.format(c.format).maxValueMicros = c.micros;
        s.format(c.format).precision = c.precision;
        make(s);
        std::vector<AdValue> values;
        std::mutex m;
        auto record = [&](const AdValue& v) {
            std::lock_guard lock(m);
            values.push_back(v);
        };
        pollAt(0.0);
        std::shared_ptr<FullScreenAd> ad;
        std::shared_ptr<BannerView> view;
        if (c.format == AdFormat::Banner) {
            view = ads->createBannerView("banner", ads->anchoredAdaptiveBannerSize(-1),
                                         AdPosition::Bottom);
            view->setOnPaid(record);
            // A banner needs no show(): it is displayed once loaded, and its payment follows.
            view->load({});
        } else {
            ad = load(c.format);
            ASSERT_TRUE(ad);
            ad->setOnPaid(record);
            ad->show();
        }
        pollAt(2.0);
        // The second poll makes sure that neither kind of advert pays twice.
        pollAt(3.0);
        ASSERT_EQ(values.size(), 1u);
        EXPECT_EQ(values[0].valueMicros, c.micros);
        EXPECT_EQ(values[0].currencyCode, "EUR");
        EXPECT_EQ(values[0].precision, c.precision);
    }
}

TEST_F(SimulatedAdsTest, PaidValuesStayInTheirRange) {
    SimulatedAdsSettings s = quickSettings();
    s.interstitial.minValueMicros = 1000;
    s.interstitial.maxValueMicros = 1010;
    make(s);
    pollAt(0.0);
    std::set<std::int64_t> seen;
    for (int i = 0; i < 50; ++i) {
        auto ad = load(AdFormat::Interstitial);
        ad->setOnPaid([&](const AdValue& v) { seen.insert(v.valueMicros); });
        ad->show();
        // load has already moved now on by 1 s; this poll opens the advert, and the next one
        // reports its end, so the following round starts with a free screen.
        pollAt(now + 0.5);
        ads->closeCurrent();
        pollAt(now + 0.5);
    }
    EXPECT_GE(*seen.begin(), 1000);
    EXPECT_LE(*seen.rbegin(), 1010);
    // Both limits are allowed, giving eleven values. More than three of them in 50 draws shows the
    // value really varies.
    EXPECT_GT(seen.size(), 3u);
}

TEST_F(SimulatedAdsTest, ShowFailuresAreToldAtTheNextFrameWithoutPausingTheApp) {
    make();
    pollAt(0.0);

    // Injected: the advert is used up.
    ads->injectShowFailure(AdFormat::Interstitial, "InternalError");
    auto first = load(AdFormat::Interstitial);
    first->show();
    EXPECT_FALSE(ads->isShowing());
    EXPECT_TRUE(journal.entries().empty());
    pollAt(now + 0.1);
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"failed:InternalError"}));
    // A failed show uses the advert up, so the game has to load another.
    EXPECT_FALSE(first->canShow());

    // Shown once already.
    journal.clear();
    auto second = load(AdFormat::Interstitial);
    second->show();
    pollAt(now + 0.1);
    ads->closeCurrent();
    pollAt(now + 0.1);
    // Drops the entries of the first, successful showing, so that only the refusal of the second
    // remains.
    journal.clear();
    second->show();
    pollAt(now + 0.1);
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"failed:AdAlreadyShown"}));

    // Another advert on screen: refused, and the one on screen carries on.
    auto third = load(AdFormat::Interstitial);
    auto fourth = load(AdFormat::AppOpen);
    third->show();
    pollAt(now + 0.1);
    journal.clear();
    fourth->show();
    pollAt(now + 0.1);
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"failed:AnotherAdShowing"}));
    EXPECT_EQ(ads->currentShowing()->format, AdFormat::Interstitial);
    // Being refused because of another advert does not use this one up, unlike the injected
    // failure: it can be shown later.
    EXPECT_TRUE(fourth->canShow());
}

TEST_F(SimulatedAdsTest, DestroyedAdvertTellsNothingButTheAppStillComesBack) {
    make();
    pollAt(0.0);
    auto ad = load(AdFormat::Interstitial);
    ad->show();
    pollAt(2.0);
    // Destroying it takes away its handlers but not the advert on screen, which still has to be
    // closed. The hook belongs to the service, so "resumed" arrives and the app is not left
    // paused.
    ad->destroy();
    EXPECT_FALSE(ad->canShow());
    journal.clear();
    ads->closeCurrent();
    pollAt(3.0);
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"resumed"}));

    auto unshown = load(AdFormat::Rewarded);
    unshown->destroy();
    EXPECT_FALSE(unshown->canShow());
}

TEST_F(SimulatedAdsTest, AdvertOutlivingTheServiceReadsAsGone) {
    make();
    pollAt(0.0);
    auto ad = load(AdFormat::Interstitial);
    // The test still shares ownership of the advert, so the object lives on without its service.
    // The calls below must do nothing rather than reach for what is gone.
    ads.reset();
    EXPECT_FALSE(ad->canShow());
    ad->show();
    ad->destroy();
    EXPECT_TRUE(ad->responseInfo().mediationAdapterClassName.empty());
}

// --- Banner -----------------------------------------------------------------------------------

TEST_F(SimulatedAdsTest, AdaptiveBannerSizeFollowsTheWidth) {
    SimulatedAdsSettings s = quickSettings();
    s.screenWidth = 360;
    make(s);
    // The full width is taken from the screen in the settings, here 360. An explicit width counts
    // by itself: 1080 is wider than that screen and gives the taller banner.
    auto full = ads->anchoredAdaptiveBannerSize(AdsService::fullWidth);
    EXPECT_EQ(full.width, 360);
    EXPECT_EQ(full.height, 56);
    EXPECT_EQ(ads->anchoredAdaptiveBannerSize(300).height, 50);
    EXPECT_EQ(ads->anchoredAdaptiveBannerSize(1080).height, 90);
}

TEST_F(SimulatedAdsTest, BannerLoadsWithKeywordsAndPaysWhenDisplayed) {
    make();
    pollAt(0.0);
    auto size = ads->anchoredAdaptiveBannerSize(AdsService::fullWidth);
    auto view = ads->createBannerView("banner-unit", size, AdPosition::Bottom);
    bind(*view);
    EXPECT_EQ(view->position(), AdPosition::Bottom);
    EXPECT_EQ(view->size().height, size.height);
    // Hidden before the load, so that loading and being displayed can be told apart.
    view->hide();
    view->load({{"unity-admob-sample"}});
    auto banners = ads->banners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].unitId, "banner-unit");
    EXPECT_EQ(banners[0].keywords, (std::vector<std::string>{"unity-admob-sample"}));
    EXPECT_TRUE(banners[0].loading);
    pollAt(0.99);
    EXPECT_TRUE(journal.entries().empty());
    pollAt(1.0);
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"loaded"}));
    EXPECT_FALSE(view->responseInfo().mediationAdapterClassName.empty());

    // A hidden banner earns nothing until it is on screen, and then once per creative.
    pollAt(2.0);
    EXPECT_EQ(journal.entries().size(), 1u);
    view->show();
    pollAt(3.0);
    // The extra poll would bring a second payment if the creative were paid for by time rather
    // than once.
    pollAt(4.0);
    auto entries = journal.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].rfind("paid:", 0), 0u);
    EXPECT_TRUE(ads->banners()[0].visible);
    EXPECT_TRUE(ads->banners()[0].hasCreative);
}

TEST_F(SimulatedAdsTest, BannerLoadFailureCarriesTheError) {
    SimulatedAdsSettings s = quickSettings();
    s.banner.fillRate = 0.0;
    make(s);
    pollAt(0.0);
    auto view = ads->createBannerView("b", {360, 56}, AdPosition::Bottom);
    bind(*view);
    view->load({});
    pollAt(1.0);
    pollAt(2.0);
    // One failure after two polls: with refreshing off the banner does not try again by itself.
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"loadFailed:NoFill"}));
    EXPECT_FALSE(ads->clickBanner()) << "nothing on screen to tap";
}

TEST_F(SimulatedAdsTest, BannerTapLeavesTheAppAndComesBack) {
    make();
    pollAt(0.0);
    auto view = ads->createBannerView("b", {360, 56}, AdPosition::Bottom);
    EXPECT_FALSE(ads->clickBanner());
    bind(*view);
    view->load({});
    pollAt(1.0);
    journal.clear();
    // A tap opens something full screen, so the app pauses as for an advert and closeCurrent
    // brings it back. It has nothing to play out, hence watchToEnd refuses below.
    ASSERT_TRUE(ads->clickBanner());
    pollAt(2.0);
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"paused", "opened"}));
    EXPECT_EQ(ads->currentShowing()->format, AdFormat::Banner);
    EXPECT_FALSE(ads->watchToEnd());
    journal.clear();
    ads->closeCurrent();
    pollAt(3.0);
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"resumed", "closed"}));
}

TEST_F(SimulatedAdsTest, DisplayedBannerRefreshes) {
    SimulatedAdsSettings s = quickSettings();
    s.bannerRefreshSeconds = 30.0;
    make(s);
    pollAt(0.0);
    auto view = ads->createBannerView("b", {360, 56}, AdPosition::Bottom);
    bind(*view);
    view->load({});
    pollAt(1.0);  // loaded and paid; the next load starts at 31
    pollAt(30.9);
    EXPECT_EQ(journal.entries().size(), 2u);
    pollAt(31.0);
    pollAt(31.9);
    EXPECT_EQ(journal.entries().size(), 2u);
    // The displayed creative came at 1, the refresh starts 30 s later at 31, and its own load
    // takes 1 s, so the new one arrives at 32 with its own payment.
    pollAt(32.0);
    const auto entries = journal.entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[2], "loaded");
    EXPECT_EQ(entries[3].rfind("paid:", 0), 0u);
}

TEST_F(SimulatedAdsTest, DestroyedBannerIsSilentAndGone) {
    make();
    pollAt(0.0);
    auto view = ads->createBannerView("b", {360, 56}, AdPosition::Bottom);
    bind(*view);
    view->load({});
    // Destroyed while its load is still pending: the answer due at 1 must reach nobody.
    view->destroy();
    pollAt(1.0);
    pollAt(2.0);
    EXPECT_TRUE(journal.entries().empty());
    EXPECT_TRUE(ads->banners().empty());
}

// --- Consent and the main loop ----------------------------------------------------------------

TEST_F(SimulatedAdsTest, ConsentSignalsAreKept) {
    make();
    EXPECT_FALSE(ads->consentSignals().appLovinHasUserConsent);
    ads->setUnityConsentMetaData("unity consent", true);
    ads->setAppLovinHasUserConsent(true);
    ads->setIronSourceConsent(false);
    ads->setTapjoyUserConsent(true);
    ads->setPangleConsent(false);
    auto c = ads->consentSignals();
    EXPECT_EQ(c.unityMetaData, (std::map<std::string, bool>{{"unity consent", true}}));
    EXPECT_EQ(c.appLovinHasUserConsent, true);
    EXPECT_EQ(c.ironSourceConsent, false);
    EXPECT_EQ(c.tapjoyUserConsent, true);
    EXPECT_EQ(c.pangleConsent, false);
    // Counts the calls, not the consents given: five setters were used, two of them with false.
    EXPECT_EQ(c.sent, 5);
}

TEST_F(SimulatedAdsTest, RunOnMainThreadWaitsForTheNextFrame) {
    make();
    bool ran = false;
    ads->runOnMainThread([&] { ran = true; });
    EXPECT_FALSE(ran);
    // Draining the queue is what the main loop does in a frame; until then the function only
    // waits.
    MainThreadQueue::drain();
    EXPECT_TRUE(ran);
}

// --- Threads ----------------------------------------------------------------------------------

TEST_F(SimulatedAdsTest, WorkerThreadDeliversHandlersOffTheMainThreadAndPausesOnIt) {
    SimulatedAdsSettings s = quickSettings();
    s.callbacksOnWorkerThread = true;
    make(s);
    const auto mainThread = std::this_thread::get_id();
    ASSERT_TRUE(ads->callbackThreadId());
    EXPECT_NE(*ads->callbackThreadId(), mainThread);

    // Written on the worker thread and read here, hence atomic. pollAt waits for the callbacks, so
    // the id is there when it is checked.
    std::atomic<std::thread::id> initThread;
    ads->initialize(
        [&](const std::vector<AdapterStatus>&) { initThread = std::this_thread::get_id(); });
    pollAt(0.0);
    EXPECT_EQ(initThread.load(), *ads->callbackThreadId());

    auto ad = loadRewarded();
    ASSERT_TRUE(ad);
    showRewarded(*ad);
    pollAt(2.0);
    ads->watchToEnd();
    // Called right after watchToEnd, so the next poll brings the reward, the resuming and the
    // close together.
    ads->closeCurrent();
    pollAt(3.0);

    const auto entries = journal.entries();
    const auto threads = journal.threads();
    // paused, opened, impression, paid, reward, resumed and closed.
    ASSERT_EQ(entries.size(), 7u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The two hook entries must come from the main thread, even though the handlers around
        // them run on the worker.
        const bool hook = entries[i] == "paused" || entries[i] == "resumed";
        EXPECT_EQ(threads[i], hook ? mainThread : *ads->callbackThreadId()) << entries[i];
    }
}

TEST_F(SimulatedAdsTest, MainThreadCallbacksRunInsidePoll) {
    make();
    EXPECT_FALSE(ads->callbackThreadId());
    pollAt(0.0);
    auto ad = load(AdFormat::Interstitial);
    ad->show();
    pollAt(2.0);
    for (std::thread::id id : journal.threads()) EXPECT_EQ(id, std::this_thread::get_id());
}

// A game that does what the real one does from the service's thread: reloads on close and hops
// to the main loop to show, while the main thread polls and reads the controls. Run under
// ThreadSanitizer, this is where a race inside the simulation would show.
TEST_F(SimulatedAdsTest, WorkerThreadGameLoopStaysConsistent) {
    SimulatedAdsSettings s = quickSettings();
    s.callbacksOnWorkerThread = true;
    s.autoClose = true;
    s.autoCloseDelaySeconds = 0.0;
    // Short loads and adverts fit many rounds of load, show and close into the ten seconds
    // simulated below.
    s.rewarded.lengthSeconds = 0.2;
    s.rewarded.loadLatencySeconds = 0.05;
    s.rewarded.fillRate = 0.7;
    s.bannerRefreshSeconds = 0.5;
    s.banner.loadLatencySeconds = 0.1;
    make(s);

    std::atomic<int> opened{0}, closed{0}, rewards{0}, failedLoads{0}, paid{0};
    // Guards slot, which the load handler fills on the worker thread while the main thread reads
    // it in the loop.
    std::mutex slotMutex;
    std::shared_ptr<RewardedAd> slot;
    // Declared before it is assigned so that the lambda can call itself. The handlers hold it and
    // the other locals by reference, so the service must end before they do.
    std::function<void()> requestAd;
    requestAd = [&] {
        ads->loadRewarded("unit", {}, [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) {
            if (!ad) {
                ++failedLoads;
                // At a fill rate of 0.7 some loads fail; asking again at once keeps the round
                // going.
                requestAd();
                return;
            }
            ad->setOnFullScreenOpened([&] { ++opened; });
            ad->setOnFullScreenClosed([&] {
                ++closed;
                requestAd();
            });
            ad->setOnPaid([&](const AdValue&) { ++paid; });
            std::lock_guard lock(slotMutex);
            slot = ad;
        });
    };
    requestAd();
    auto view = ads->createBannerView("b", {360, 56}, AdPosition::Bottom);
    view->setOnLoaded([&] { ads->runOnMainThread([&] { view->show(); }); });
    view->setOnPaid([&](const AdValue&) { ++paid; });
    view->load({{"k"}});

    // 600 frames at 60 a second are 10 s of simulated time, however fast the loop runs.
    for (int frame = 0; frame < 600; ++frame) {
        ads->poll(frame / 60.0);
        MainThreadQueue::drain();
        std::shared_ptr<RewardedAd> ad;
        {
            // Only the pointer is copied under the lock. It is free again before show() is called,
            // so a handler that fills slot never waits for the service to finish.
            std::lock_guard lock(slotMutex);
            ad = slot;
        }
        // The old advert stays in slot until a new one is loaded, but canShow turns false once it
        // has been shown, so it is not shown twice.
        if (ad && ad->canShow() && !ads->isShowing()) {
            ad->show([&](const AdReward&) { ads->runOnMainThread([&] { ++rewards; }); });
        }
        (void)ads->currentShowing();
        (void)ads->banners();
        // The worker runs alongside the work above; a frame ends once it has caught up, as a
        // real device's frames are long enough for it to.
        ads->waitForCallbacks();
    }
    ads->waitForCallbacks();
    // Rewards are counted by functions queued for the main thread, so those of the last frame need
    // one more drain.
    MainThreadQueue::drain();

    EXPECT_GT(closed.load(), 5);
    EXPECT_GE(opened.load(), closed.load());
    // At most one advert can still be on screen when the loop ends, so the counts differ by 1 at
    // the most.
    EXPECT_LE(opened.load(), closed.load() + 1);
    // Adverts close only after playing out here, so each one closed has earned its reward.
    EXPECT_GE(rewards.load(), closed.load());
    EXPECT_GE(paid.load(), opened.load());
    EXPECT_GT(failedLoads.load(), 0);
    // Ends the service and its worker while the locals its handlers refer to still exist; the last
    // advert is let go afterwards.
    ads.reset();
    std::lock_guard lock(slotMutex);
    slot.reset();
}
