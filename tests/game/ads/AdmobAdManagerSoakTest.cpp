/*
 * Drives the advert manager with long random sequences and checks invariants after each one. The
 * constructor builds a rig with lossy, short adverts and a log sink that counts reward reports.
 * run() then repeats random actions, a random stretch of time and check(), which compares the
 * callbacks that ran with the reports credited to the rewarded show on screen. The log is the
 * independent witness here: callbacks fill displayed_ and rewarded_, while log lines fill earned_.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AdsTestRig.h"
#include "game/ads/AdmobAdManager.h"

using engine::AdFormat;
using AdAction = engine::AnalyticsService::AdAction;

namespace {

// Random players against the simulated network: loads, shows, closes, watching to the end,
// injected failures and trips to the background, in any order. After every sequence the
// manager must agree with what is on screen, hand back exactly the rewards earned, and have
// no request that never ends.
class Soak {
public:
    Soak(bool worker, std::uint32_t seed) : random_(seed) {
        auto s = AdsRig::quickSettings();
        s.callbacksOnWorkerThread = worker;
        s.seed = seed;
        for (AdFormat f :
             {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner}) {
            // One load in five finds no advert, and the short times let a load, a full view and an
            // automatic close fit into a few simulated seconds.
            s.format(f).fillRate = 0.8;
            s.format(f).loadLatencySeconds = 0.5;
            s.format(f).lengthSeconds = 2.0;
        }
        s.autoClose = true;
        s.autoCloseDelaySeconds = 1.0;
        rig_ = std::make_unique<AdsRig>(s, false);
        // The sink is installed before startUp() so that start-up lines are kept too. It may run
        // on the worker thread, which is why the counter is atomic and the line buffer sits behind
        // a mutex. Beyond 80 lines the oldest is dropped.
        engine::Log::setSink([this](engine::Log::Level, const std::string& line) {
            if (line.rfind("Rewarded ad rewarded the user.", 0) == 0) ++rewardReports_;
            std::lock_guard lock(recentMutex_);
            recent_.push_back(line);
            if (recent_.size() > 80) recent_.pop_front();
        });
        rig_->startUp();
    }

    void run(int sequences) {
        // The loop stops at the first failure, so that the trail and the log still describe the
        // sequence that broke.
        for (int i = 0; i < sequences && !::testing::Test::HasFailure(); ++i) {
            trail_.str("");
            const int actions = pick(1, 4);
            for (int a = 0; a < actions; ++a) act();
            passTime();
            check(i);
        }
        if (::testing::Test::HasFailure()) return;
        // Left alone, everything settles.
        rig_->sim->closeCurrent();
        // Six seconds outlast a load (0.5), a full advert (2.0) and the automatic close (1.0) put
        // together, so a request still in flight afterwards is stuck rather than slow.
        rig_->run(6.0, 0.1f);
        rig_->engine->frame(1.0f / 60.0f);
        check(sequences);
        AdmobAdManager& m = *rig_->manager;
        if (!rig_->sim->isShowing()) {
            EXPECT_FALSE(m.appOpenSlot().showing);
        }
        EXPECT_FALSE(m.firstInterstitialSlot().inFlight || m.secondInterstitialSlot().inFlight ||
                     m.rewardedSlot().inFlight || m.appOpenSlot().inFlight);
        EXPECT_NE(m.bannerSlot().status, AdLoadingStatus::Loading);
        // Guards against an empty success: without one earned reward the reward checks would have
        // compared nothing.
        EXPECT_GT(earned_.size(), 0u);
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    void act() {
        AdmobAdManager& m = *rig_->manager;
        engine::SimulatedAds& sim = *rig_->sim;
        // Both ends are included, so there are 16 values: 3 and 4 both show a rewarded advert, and
        // 14 and 15 fall to the default, which gives those two actions twice the weight of the
        // others.
        const int what = pick(0, 15);
        trail_ << what << ' ';
        switch (what) {
            case 0:
                m.LoadInterstitial();
                break;
            case 1:
                m.ShowInterstitial();
                break;
            case 2:
                m.LoadRewardedVideo();
                break;
            case 3:
            case 4:
                showRewarded();
                break;
            case 5:
                m.LoadBannerAd();
                break;
            case 6:
                m.ShowBanner();
                break;
            case 7:
                m.HideBanner();
                break;
            case 8:
                m.ShowAppOpenAd();
                break;
            case 9:
                sim.closeCurrent();
                break;
            case 10:
                sim.watchToEnd();
                break;
            case 11:
                sim.clickBanner();
                break;
            case 12: {
                static const char* texts[] = {"NoFill", "Offline", "InternalError", ""};
                const auto format = static_cast<AdFormat>(pick(0, 3));
                if (pick(0, 1))
                    sim.injectLoadFailure(format, texts[pick(0, 3)]);
                else
                    sim.injectShowFailure(format, texts[pick(0, 2)]);
                break;
            }
            case 13:
                // The two absences lie on either side of the 30 seconds from which a return may
                // bring an app-open advert.
                rig_->leaveAndReturn(pick(0, 1) ? 60.0 : 5.0, pick(0, 1));
                break;
            default:
                rig_->age(std::chrono::minutes(pick(0, 1) ? 1 : 90));
                break;
        }
    }

    void showRewarded() {
        AdmobAdManager& m = *rig_->manager;
        engine::SimulatedAds& sim = *rig_->sim;
        const int id = nextShow_++;
        // onScreen_ moves only when the screen was free before the call and a rewarded advert
        // holds it afterwards. Without the first test, a call refused during an earlier rewarded
        // advert would take over that advert's report.
        const bool wasShowing = sim.isShowing();
        m.ShowRewardedVideo([this, id] { rewarded(id); }, [this, id] { displayed(id); });
        const auto showing = sim.currentShowing();
        if (!wasShowing && showing && showing->format == AdFormat::Rewarded) onScreen_ = id;
    }

    void displayed(int id) {
        // The old count must be 0; operator[] creates a missing entry as 0, so the first call
        // passes and a second one compares 1 with 0.
        EXPECT_EQ(displayed_[id]++, 0) << "display callback twice for show " << id << trail();
        EXPECT_EQ(rewarded_.count(id), 0u) << "display after reward for show " << id;
    }
    void rewarded(int id) {
        EXPECT_EQ(displayed_[id], 1) << "reward without its display for show " << id << trail();
        EXPECT_EQ(rewarded_[id]++, 0) << "reward twice for show " << id << trail();
    }

    void passTime() {
        // Covers 1 to 3 frames, 5 to 30 frames (up to half a second), or 1 to 6 long steps of a
        // quarter second (up to 1.5 seconds), so checks fall both before and after a load of 0.5
        // seconds ends.
        switch (pick(0, 2)) {
            case 0:
                for (int i = pick(1, 3); i > 0; --i) step(1.0f / 60.0f);
                break;
            case 1:
                for (int i = pick(5, 30); i > 0; --i) step(1.0f / 60.0f);
                break;
            default:
                for (int i = pick(1, 6); i > 0; --i) step(0.25f);
                break;
        }
        // One more frame lets the game hear what the last poll delivered.
        rig_->engine->frame(1.0f / 60.0f);
    }

    void step(float dt) {
        // The sink only counts, so the difference across the step tells how many reports this step
        // brought.
        const int before = rewardReports_.load();
        rig_->step(dt);
        // A report belongs to the rewarded advert that went on screen last.
        for (int n = rewardReports_.load() - before; n > 0; --n) {
            EXPECT_GE(onScreen_, 0) << "reward report with no rewarded show" << trail();
            EXPECT_TRUE(earned_.insert(onScreen_).second)
                << "two reports for show " << onScreen_ << trail();
            earnedFrame_[onScreen_] = rig_->engine->time().frameCount();
        }
    }

    void check(int sequence) {
        AdmobAdManager& m = *rig_->manager;
        engine::SimulatedAds& sim = *rig_->sim;
        SCOPED_TRACE("sequence " + std::to_string(sequence) + trail());
        // An app-open show asked for inside the last poll hears its answer at the next one;
        // the other formats are only shown by the player's actions, which a poll follows.
        if (!sim.isShowing()) {
            EXPECT_FALSE(m.isFullScreenAdShowing);
        }
        const std::uint64_t frame = rig_->engine->time().frameCount();
        for (const auto& [id, count] : rewarded_) EXPECT_TRUE(earned_.contains(id)) << id;
        // A callback runs in the frame after its report, so a reward earned in the current frame
        // is not yet due. With a report at frame 100 and passTime's extra frame making it 101, 100
        // < 101 and the callback must have run.
        for (int id : earned_)
            if (earnedFrame_[id] < frame) {
                EXPECT_EQ(rewarded_.count(id), 1u) << id;
            }
        stuck("iad", m.firstInterstitialSlot().inFlight, "InterstitialPlacement");
        stuck("iadSec", m.secondInterstitialSlot().inFlight, "SecInterstitialPlacement");
        stuck("rad", m.rewardedSlot().inFlight, "RewardedPlacemnet");
        stuck("appOpen", m.appOpenSlot().inFlight, "AppOpenPlacement");
        // For the banner the Loading status takes the place of an in-flight flag.
        stuck("banner", m.bannerSlot().status == AdLoadingStatus::Loading, "BannerPlacement");
        if (::testing::Test::HasFailure()) ADD_FAILURE() << "the log before it:\n" << recentLog();
    }

    std::string recentLog() {
        std::lock_guard lock(recentMutex_);
        std::string out;
        for (const std::string& line : recent_) out += "  " + line + "\n";
        return out;
    }

    // The same request may be in flight for a while, never for ever.
    void stuck(const std::string& slot, bool inFlight, const char* placement) {
        // Holds the request count and the time at which that count was first seen in flight. If
        // request 3 is seen at 10.0, a check at 14.0 passes and one at 15.0 fails, unless the
        // count has become 4 and restarted the clock.
        auto& since = inFlightSince_[slot];
        const int requests = rig_->analytics.countAd(AdAction::Request, placement);
        const double now = rig_->engine->time().realTime();
        if (!inFlight) {
            // No request count equals -1, so the next request in flight starts a fresh clock.
            since = {-1, 0.0};
            return;
        }
        if (since.first != requests) since = {requests, now};
        EXPECT_LT(now - since.second, 5.0) << slot << " in flight since " << since.second;
    }

    std::string trail() const { return " (actions: " + trail_.str() + ")"; }

    std::mt19937 random_;
    std::atomic<int> rewardReports_{0};
    std::unique_ptr<AdsRig> rig_;
    int nextShow_ = 0;
    // Stays -1 until a rewarded advert has been on screen, which lets step() catch a report that
    // belongs to none.
    int onScreen_ = -1;
    std::map<int, int> displayed_, rewarded_;
    std::set<int> earned_;
    std::map<int, std::uint64_t> earnedFrame_;
    std::map<std::string, std::pair<int, double>> inFlightSince_;
    std::ostringstream trail_;
    std::mutex recentMutex_;
    std::deque<std::string> recent_;
};

// The seed is fixed, so a failing sequence on the main thread can be replayed.
TEST(AdmobAdManagerSoak, RandomSequencesOnTheMainThread) {
    Soak(false, 20240601).run(10000);
}

TEST(AdmobAdManagerSoak, RandomSequencesFromTheWorkerThread) {
    Soak(true, 7).run(3000);
}

}  // namespace
