/*
 * Checks the table that turns an event number into a design event suffix, and the call that sends
 * it with "Admob:" in front. Some tests look at what was sent and others read the table directly,
 * so a wrong row can be told apart from a fault in sending.
 */
#include "game/analytics/AdsGA_Helper.h"

#include <gtest/gtest.h>

#include <set>

#include "AnalyticsFixture.h"

namespace {

class AdsGA_HelperTest : public AnalyticsFixture {};

TEST_F(AdsGA_HelperTest, ValueSendsItsSuffixAndNumbersOutsideTheTableSendNothing) {
    struct Case {
        int value;
        std::vector<std::string> sent;
    };
    // The table's values run from 0 to 77, so 78 and -1 are the nearest numbers outside it and
    // expect an empty list.
    const Case cases[] = {
        {0, {"Admob:Initializing"}},
        {3, {"Admob:iAdSec:Request"}},
        {4, {"Admob:iAdOnLoading:Request"}},
        {11, {"Admob:rAd:Loaded"}},
        {31, {"Admob:rAd:NoInventory"}},
        {32, {"Admob:rAd:Started"}},
        {33, {"Admob:rAd:Reward"}},
        {34, {"Admob:iAd:Clicked"}},
        {43, {"Admob:rAd:Closed"}},
        {48, {"Admob:iAdOnLoading:PaidEvent"}},
        {53, {"Admob:AppOpenAd:Displayed"}},
        {60, {"Admob:Banner:Request"}},
        {70, {"Admob:iAd:RequestFailed:AplovinNotIntialized"}},
        {77, {"Admob:rAd:ShowCallFailed:AdNotLoaded"}},
        {78, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        // Cleared for each case, otherwise the sends of earlier cases would be compared too.
        analytics.designEvents.clear();
        AdsGA_Helper::GA_Log(static_cast<AdsGAEvents>(c.value));
        EXPECT_EQ(analytics.designEvents, c.sent) << "value " << c.value;
    }
}

// The five streams of 2 to 43 keep their order in every group; a slip in one row of the
// table would move a moment to the wrong advert.
TEST_F(AdsGA_HelperTest, GroupedValuesFollowTheStreamOrder) {
    const char* streams[] = {"iAd", "iAdSec", "iAdOnLoading", "vAd", "rAd"};
    // Each number is the iAd value of its group, and adding a stream's index gives the others: 7 +
    // 4 = 11 is rAd:Loaded. The values 32 and 33 lie between two groups and are both rAd moments,
    // so they are left out.
    const std::pair<int, const char*> groups[] = {
        {2, "Request"},    {7, "Loaded"},       {12, "ShowCall"}, {17, "WillDisplay"},
        {22, "Displayed"}, {27, "NoInventory"}, {34, "Clicked"},  {39, "Closed"}};
    for (auto [first, moment] : groups) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(adsGAEventSuffix(static_cast<AdsGAEvents>(first + i)),
                      std::string(streams[i]) + ":" + moment)
                << "value " << first + i;
        }
    }
}

TEST_F(AdsGA_HelperTest, EveryValueHasAnOwnSuffixAndName) {
    std::set<std::string_view> suffixes, names;
    for (const auto& entry : kAdsGAEventsTable) {
        EXPECT_FALSE(entry.suffix.empty()) << entry.name;
        suffixes.insert(entry.suffix);
        names.insert(entry.name);
    }
    // A set drops duplicates, so a suffix used twice among the 78 values would leave only 77 here.
    EXPECT_EQ(suffixes.size(), 78u);
    EXPECT_EQ(names.size(), 78u);
    EXPECT_EQ(engine::enumFromName<AdsGAEvents>("AppOpenAd_DidDisplay"),
              AdsGAEvents::AppOpenAd_DidDisplay);
    EXPECT_EQ(static_cast<int>(AdsGAEvents::AppOpenAd_DidDisplay), 53);
}

TEST_F(AdsGA_HelperTest, NothingIsSentWithoutAService) {
    // Takes the service away but leaves the fixture's recorder in place, which can then show that
    // neither call reached it.
    engine::Services::clear();
    AdsGA_Helper::GA_Log(AdsGAEvents::Initialized);
    AdsGA_Helper::LogGAEvent("iAd:Spinner:Show");
    EXPECT_TRUE(analytics.designEvents.empty());
}

}  // namespace
