/*
 * Checks what a paid-advert callback turns into: an attribution report under the slot's tag, and
 * for the app-open slot an analytics impression and a design event as well. The first three tests
 * call the relay's paid handlers directly with a chosen value, while the last one loads and shows
 * adverts and waits for the reports to arrive. The recorders gather over a whole test, so the
 * assertions compare with an earlier count, look at the newest report or clear the records first.
 */
#include "game/ads/FirebaseAdmobPaidAdEvents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "AdsTestRig.h"

using engine::AdFormat;
using engine::AdPrecision;
using engine::AdValue;

namespace {

class FirebaseAdmobPaidAdEventsTest : public ::testing::Test {
protected:
    void SetUp() override { rig.startUp(); }
    AdsRig rig;
};

TEST_F(FirebaseAdmobPaidAdEventsTest, RewardedSlotReportsRevenueOnly) {
    AdmobAdManager& m = *rig.manager;
    m.LoadRewardedVideo();
    ASSERT_TRUE(rig.runUntil([&] { return m.IsRewardedAdReady(); }));
    // Start-up and loading may have left reports already, so the test expects one more than this
    // count instead of a fixed number.
    const auto before = rig.attribution.reports().size();

    rig.relay->RewardedAd_OnPaidEvent({1234567, "USD", AdPrecision::Estimated});
    const auto reports = rig.attribution.reports();
    ASSERT_EQ(reports.size(), before + 1);
    EXPECT_EQ(reports.back().adPlatform, "rAd");
    EXPECT_EQ(reports.back().currency, "USD");
    // The division is done in float and only then widened to double. The comparison is exact, so a
    // handler that divided in double would give a slightly different 1.234567 and fail here.
    EXPECT_EQ(reports.back().revenue, static_cast<double>(1234567.0f / 1000000.0f));
    EXPECT_TRUE(rig.appAnalytics.events().empty());
}

TEST_F(FirebaseAdmobPaidAdEventsTest, AppOpenAlsoSendsThePaidImpressionAndItsDesignEvent) {
    AdmobAdManager& m = *rig.manager;
    ASSERT_TRUE(rig.runUntil([&] { return m.IsAppOpenAdReady(); }));
    // The expected network is the adapter class of the advert actually held in the slot, so it can
    // be read only after the wait for readiness.
    const std::string adapter = m.appOpenSlot().handle->responseInfo().mediationAdapterClassName;
    ASSERT_FALSE(adapter.empty());
    // Drops what start-up and loading recorded, so that the events and design events below can be
    // compared as complete lists.
    rig.clearRecords();
    const auto before = rig.attribution.reports().size();

    rig.relay->AppOpen_OnPaidEvent({2500, "EUR", AdPrecision::Precise});
    const auto reports = rig.attribution.reports();
    ASSERT_EQ(reports.size(), before + 1);
    EXPECT_EQ(reports.back().adPlatform, "appOpen");
    EXPECT_EQ(reports.back().currency, "EUR");

    const auto events = rig.appAnalytics.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "paid_ad_impression");
    using Value = std::variant<std::int64_t, std::string>;
    // Parameters are compared by position, so their order is part of the expectation. The micros
    // stay the integer 2500, not 0.0025, and Precise is sent as 3.
    const std::vector<std::pair<std::string, Value>> expected{
        {"valuemicros", std::int64_t{2500}},
        {"currency", std::string("EUR")},
        {"precision", std::int64_t{3}},
        {"adunitid", std::string("appOpenAd")},
        {"network", adapter},
    };
    ASSERT_EQ(events[0].parameters.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[0].parameters[i].name, expected[i].first);
        EXPECT_EQ(events[0].parameters[i].value, expected[i].second) << expected[i].first;
    }
    EXPECT_EQ(rig.analytics.designEvents(), std::vector<std::string>{"Admob:AppOpenAd:PaidEvent"});
    EXPECT_TRUE(rig.hasLine("GT >> Admob:appOpenAd:OnPaidEvent"));
    EXPECT_TRUE(rig.hasLine("GT >> HandleAdPaidEvent : " + adapter));
}

TEST_F(FirebaseAdmobPaidAdEventsTest, ZeroMicrosAndAnEmptySlotStillReport) {
    // This test loads no interstitial first, and a value of zero still has to produce a report.
    rig.relay->InterstitialAd_OnPaidEvent({0, "USD", AdPrecision::Unknown});
    const auto reports = rig.attribution.reports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().adPlatform, "iAd");
    EXPECT_EQ(reports.back().revenue, 0.0);
}

// The paid report of every shown advert reaches the attribution service under its slot's tag.
TEST_F(FirebaseAdmobPaidAdEventsTest, ShownAdvertsReportUnderTheirSlotTags) {
    AdmobAdManager& m = *rig.manager;
    auto reportsTagged = [&](const std::string& tag) {
        int n = 0;
        for (const auto& r : rig.attribution.reports()) n += r.adPlatform == tag;
        return n;
    };
    struct Case {
        const char* tag;
        std::function<void()> load;
        std::function<bool()> ready;
        std::function<void()> show;
    };
    // The banner has no readiness query or show call here: its slot status stands for readiness,
    // and its report must come without a show step.
    const Case cases[] = {
        {"iAd", [&] { m.Load1stInterstitial(); }, [&] { return m.IsInterstitialAdReady(); },
         [&] { m.Show1stInterstitial(); }},
        {"iAdSec", [&] { m.Load2ndInterstitial(); }, [&] { return m.IsSecInterstitialAdReady(); },
         [&] { m.Show2ndInterstitial(); }},
        {"rAd", [&] { m.LoadRewardedVideo(); }, [&] { return m.IsRewardedAdReady(); },
         [&] { m.ShowRewardedVideo({}, {}); }},
        {"banner", [&] { m.LoadBannerAd(); },
         [&] { return m.bannerSlot().status == AdLoadingStatus::Loaded; }, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        c.load();
        ASSERT_TRUE(rig.runUntil(c.ready));
        c.show();
        // The count covers the whole test, so exactly one works only because each tag belongs to a
        // single case.
        ASSERT_TRUE(rig.runUntil([&] { return reportsTagged(c.tag) == 1; }, 1.0));
        rig.sim->closeCurrent();
        rig.run(0.2);
        m.HideBanner();
    }
}

}  // namespace
