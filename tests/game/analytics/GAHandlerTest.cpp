/*
 * Checks the static event helpers, which translate game arguments into analytics service calls,
 * and the one-time application of remote configuration to the Utilities statics and the saved
 * splash delay. Most tests read the results from a recording service; the last one runs a
 * simulated server through to the component. The flag GAHandler::once closes the configuration
 * path after the first application, so a test that applies values several times has to lower it in
 * between.
 */
#include "game/analytics/GAHandler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>

#include "support/TempDirectory.h"
#include "AnalyticsFixture.h"
#include "game/core/PreferenceHandler.h"
#include "engine/core/Engine.h"
#include "engine/data/PreferenceStore.h"
#include "services/SimulatedAnalytics.h"

using engine::AnalyticsService;

namespace {

class GAHandlerTest : public AnalyticsFixture {};

TEST_F(GAHandlerTest, ProgressionSecondNameCarriesTheEpisode) {
    // The first call uses the enum and the launch values of World and Point, the second an integer
    // status, where 3 arrives as Fail. Both must give the second name Episode1: the second call
    // passes a bare "Episode", so the digit is added on the way.
    GAHandler::LogProgressionEvent(ProgressionStatus::Start, Utilities::World, Utilities::Point,
                                   "Mission12", 0);
    GAHandler::LogProgressionEvent(3, "TugTheCord", "Episode", "Mission7", 4);
    ASSERT_EQ(analytics.progressions.size(), 2u);
    const auto& start = analytics.progressions[0];
    EXPECT_EQ(start.status, AnalyticsService::ProgressionStatus::Start);
    EXPECT_EQ(start.first, "TugTheCord");
    EXPECT_EQ(start.second, "Episode1");
    EXPECT_EQ(start.third, "Mission12");
    EXPECT_EQ(start.score, 0);
    EXPECT_EQ(analytics.progressions[1].status, AnalyticsService::ProgressionStatus::Fail);
    EXPECT_EQ(analytics.progressions[1].second, "Episode1");
    EXPECT_EQ(analytics.progressions[1].score, 4);
}

TEST_F(GAHandlerTest, BusinessEventWritesItsLineAndSendsTheStoreFields) {
    // USD, COINS and InAPP are not among the arguments, so the helper supplies them. The "x" shows
    // up in the log line but does not become the currency.
    GAHandler::LogBusinessEvent("x", 5, 0, "pack", "receipt-text", "sig");
    EXPECT_TRUE(logged("Business Is:: x:5:pack"));
    ASSERT_EQ(analytics.businessEvents.size(), 1u);
    const auto& b = analytics.businessEvents[0];
    EXPECT_EQ(b.currency, "USD");
    EXPECT_EQ(b.amount, 5);
    EXPECT_EQ(b.itemType, "COINS");
    EXPECT_EQ(b.itemId, "pack");
    EXPECT_EQ(b.cartType, "InAPP");
    EXPECT_EQ(b.receipt, "receipt-text");
    EXPECT_EQ(b.signature, "sig");
}

TEST_F(GAHandlerTest, OtherEventsPassThroughUnchanged) {
    GAHandler::LogDesignEvent("MainMenu:Settings:Tap");
    GAHandler::LogResourceEvent(ResourceFlowType::Source, "Coins", 10.0f, "LevelComplete",
                                "LevelComplete");
    // The integers are action and advert type: 2 and 4 arrive as Show and Interstitial. The
    // optional last argument is the error, where 3 arrives as NoFill; when it is left out, the
    // error stays unset instead of taking some default code.
    GAHandler::LogAdEvent(2, 4, "InterstitialPlacement");
    GAHandler::LogAdEvent(3, 2, "RewardedPlacemnet", 3);

    EXPECT_EQ(analytics.designEvents, std::vector<std::string>{"MainMenu:Settings:Tap"});
    ASSERT_EQ(analytics.resources.size(), 1u);
    EXPECT_EQ(analytics.resources[0].flow, AnalyticsService::ResourceFlow::Source);
    EXPECT_EQ(analytics.resources[0].currency, "Coins");
    EXPECT_FLOAT_EQ(analytics.resources[0].amount, 10.0f);
    EXPECT_EQ(analytics.resources[0].itemType, "LevelComplete");
    ASSERT_EQ(analytics.adEvents.size(), 2u);
    EXPECT_EQ(analytics.adEvents[0].action, AnalyticsService::AdAction::Show);
    EXPECT_EQ(analytics.adEvents[0].type, AnalyticsService::AdType::Interstitial);
    EXPECT_EQ(analytics.adEvents[0].network, "Applovin");
    EXPECT_FALSE(analytics.adEvents[0].error.has_value());
    EXPECT_EQ(analytics.adEvents[1].network, "Applovin");
    EXPECT_EQ(analytics.adEvents[1].error, AnalyticsService::AdError::NoFill);
}

TEST_F(GAHandlerTest, CreationListensDeclaresCurrenciesAndInitialises) {
    engine::Engine e;
    // No frame is run, so listening, declaring the currencies and item types and initialising must
    // all happen while the component is being added.
    e.createObject("GAHandler").addComponent<GAHandler>();
    EXPECT_EQ(analytics.listenerCount(), 1u);
    EXPECT_EQ(analytics.currencies, (std::vector<std::string>{"Coins", "Stars"}));
    EXPECT_EQ(analytics.itemTypes,
              (std::vector<std::string>{"LevelComplete", "RewardedVid", "WelcomePopup",
                                        "StorePack", "Style"}));
    EXPECT_EQ(analytics.initialiseCalls, 1);
    EXPECT_TRUE(logged("GA:Init called"));

    analytics.remoteValues["lvlStrtWait"] = "1.5";
    // This goes through the listener registered at creation, which proves that it is connected to
    // the configuration update and not just counted.
    analytics.notify();
    EXPECT_FLOAT_EQ(Utilities::WaitBeforeLevelStart, 1.5f);
}

TEST_F(GAHandlerTest, WithoutAServiceNothingHappens) {
    // Takes away the service that SetUp installed, while the recorder stays alive to show that
    // nothing reached it.
    engine::Services::clear();
    GAHandler::LogBusinessEvent("x", 1, 0, "pack", "", "");
    GAHandler::MyOnRemoteConfigsUpdateFunction();
    // An update without a service must not use up the single application, or values arriving later
    // would be ignored.
    EXPECT_FALSE(GAHandler::once);
    EXPECT_TRUE(analytics.businessEvents.empty());
}

// Remote configuration, with a preference store for the splash delay.
class GAHandlerRemoteConfigTest : public AnalyticsFixture {
protected:
    // The base step is still needed, since it installs the recorder and the log sink. The store
    // must be current before a test reads or writes the splash delay through PreferenceHandler.
    void SetUp() override {
        AnalyticsFixture::SetUp();
        store = std::make_unique<engine::PreferenceStore>(dir / "prefs.sqlite");
        engine::PreferenceStore::setCurrent(store.get());
    }
    // Looks for the key itself, because reading the delay gives the default 10 when nothing is
    // saved and so cannot tell whether a write took place.
    bool splashDelayWritten() const { return store->hasKey("SPLASHDELAY"); }

    // Declared before the store and therefore destroyed after it, so the directory outlives the
    // database opened inside it.
    TempDirectory dir;
    std::unique_ptr<engine::PreferenceStore> store;
};

TEST_F(GAHandlerRemoteConfigTest, NotificationWithNoKeysSetsEveryDefault) {
    // Each static starts away from the default expected below, so a default that was not applied
    // would show.
    Utilities::showLevel1Varient = false;
    Utilities::WaitBeforeLevelStart = 9.0f;
    Utilities::SPINNER_AD_LOAD_WAIT = 9.0f;
    Utilities::SkipIadAfter1st2Levels = true;
    Utilities::ShowNextButtonAfterDelay = 9.0f;
    Utilities::LevelNoVarient = "x";
    Utilities::LevelNoVarient2 = "y";
    Utilities::RegisterFirebasePaidEvents = false;
    Utilities::currentHouseBG = 9;
    int raised = 0;
    GAHandler::OnGAConfigsLoaded_Event.add([&] { ++raised; });

    GAHandler::MyOnRemoteConfigsUpdateFunction();

    EXPECT_TRUE(Utilities::showLevel1Varient);
    EXPECT_FLOAT_EQ(Utilities::WaitBeforeLevelStart, 3.0f);
    EXPECT_FLOAT_EQ(Utilities::SPINNER_AD_LOAD_WAIT, 5.0f);
    EXPECT_FALSE(Utilities::SkipIadAfter1st2Levels);
    EXPECT_FLOAT_EQ(Utilities::ShowNextButtonAfterDelay, 0.0f);
    EXPECT_EQ(Utilities::LevelNoVarient, "1,2,3,23,4,5,6,7,8,");
    EXPECT_EQ(Utilities::LevelNoVarient2, "9,10,11,12,13,14");
    EXPECT_TRUE(Utilities::RegisterFirebasePaidEvents);
    EXPECT_EQ(Utilities::currentHouseBG, 0);
    // With no remote value the current delay serves as its own default, so nothing has changed and
    // nothing is saved.
    EXPECT_FALSE(splashDelayWritten());
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(logged("GT >> GameAnalytics Remote Confiq Event"));
}

TEST_F(GAHandlerRemoteConfigTest, RemoteTextsReachTheirTargets) {
    // Each value differs from the default checked in the test above, so a key that was ignored
    // would be noticed.
    analytics.remoteValues = {{"lvl1Teacher", "0"},    {"lvlStrtWait", "4.25"},
                              {"AdSpinner", "8"},      {"SkipLvl1&2Ad", "1"},
                              {"NextBtnDelay", "2.5"}, {"LvlSequence1", " 5,4,3, "},
                              {"LvlSequence2", "29"},  {"FBPaidEvent", "0"},
                              {"HouseBG", "2"},        {"SplashDelay", "6.5"}};
    GAHandler::MyOnRemoteConfigsUpdateFunction();
    EXPECT_FALSE(Utilities::showLevel1Varient);
    EXPECT_FLOAT_EQ(Utilities::WaitBeforeLevelStart, 4.25f);
    EXPECT_FLOAT_EQ(Utilities::SPINNER_AD_LOAD_WAIT, 8.0f);
    EXPECT_TRUE(Utilities::SkipIadAfter1st2Levels);
    EXPECT_FLOAT_EQ(Utilities::ShowNextButtonAfterDelay, 2.5f);
    EXPECT_EQ(Utilities::LevelNoVarient, " 5,4,3, ");  // texts pass unchanged
    EXPECT_EQ(Utilities::LevelNoVarient2, "29");
    EXPECT_FALSE(Utilities::RegisterFirebasePaidEvents);
    EXPECT_EQ(Utilities::currentHouseBG, 2);
    EXPECT_FLOAT_EQ(PreferenceHandler::splashSceneTransisionDelay(), 6.5f);
}

TEST_F(GAHandlerRemoteConfigTest, FlagsCompareWithOneWithoutTrimming) {
    // A flag is on only for the exact text "1". Trimming would turn " 1" and "1 " on, and parsing
    // as a number would turn "01" on.
    const std::pair<const char*, bool> cases[] = {{"1", true},   {" 1", false},   {"1 ", false},
                                                  {"01", false}, {"true", false}, {"", false}};
    for (auto [text, expected] : cases) {
        // Without this only the first text would be applied, and the later rounds would be
        // checking its leftovers.
        GAHandler::once = false;
        analytics.remoteValues["lvl1Teacher"] = text;
        analytics.remoteValues["FBPaidEvent"] = text;
        GAHandler::MyOnRemoteConfigsUpdateFunction();
        EXPECT_EQ(Utilities::showLevel1Varient, expected) << '"' << text << '"';
        EXPECT_EQ(Utilities::RegisterFirebasePaidEvents, expected) << '"' << text << '"';
    }
}

TEST_F(GAHandlerRemoteConfigTest, SecondNotificationChangesNothing) {
    GAHandler::OnGAConfigsLoaded_Event.add([] {});
    int raised = 0;
    GAHandler::OnGAConfigsLoaded_Event.add([&] { ++raised; });
    analytics.remoteValues["lvlStrtWait"] = "4";
    GAHandler::MyOnRemoteConfigsUpdateFunction();

    // One key changes its value and three appear for the first time. After the second call the
    // wait is still 4 and the others keep the defaults that the first call gave them.
    analytics.remoteValues = {{"lvlStrtWait", "7"},
                              {"lvl1Teacher", "0"},
                              {"SplashDelay", "2"},
                              {"LvlSequence1", "3,2,1"}};
    GAHandler::MyOnRemoteConfigsUpdateFunction();
    EXPECT_FLOAT_EQ(Utilities::WaitBeforeLevelStart, 4.0f);
    EXPECT_TRUE(Utilities::showLevel1Varient);
    EXPECT_EQ(Utilities::LevelNoVarient, "1,2,3,23,4,5,6,7,8,");
    EXPECT_FALSE(splashDelayWritten());
    EXPECT_EQ(raised, 1);
}

TEST_F(GAHandlerRemoteConfigTest, SplashDelayIsWrittenOnlyWhenItChanges) {
    struct Case {
        std::optional<float> stored;  // empty: nothing saved yet, the default 10 holds
        const char* remote;           // null: the server has no value
        float after;
    };
    // The remote text is compared with the current delay as a number, not as text: " 10.0" equals
    // the default 10 and causes no write, while "4" differs and is saved. Numbers thus accept a
    // leading blank, which the flags do not.
    const Case cases[] = {
        {std::nullopt, nullptr, 10.0f},
        {std::nullopt, "10", 10.0f},
        {std::nullopt, " 10.0", 10.0f},
        {std::nullopt, "4", 4.0f},
        // The stored value as default text must read back as exactly itself.
        {2.0f / 3.0f, nullptr, 2.0f / 3.0f},
        {2.7f, "2.7", 2.7f},
        {2.7f, "3", 3.0f},
    };
    for (const Case& c : cases) {
        // Store, flag and remote values are all reset, so no row depends on the one before it.
        // Without a stored value the default 10 applies again.
        store->deleteAll();
        GAHandler::once = false;
        analytics.remoteValues.clear();
        if (c.stored) PreferenceHandler::setSplashSceneTransisionDelay(*c.stored);
        if (c.remote) analytics.remoteValues["SplashDelay"] = c.remote;

        GAHandler::MyOnRemoteConfigsUpdateFunction();

        const std::string label = (c.stored ? std::to_string(*c.stored) : std::string("-")) +
                                  " / " + (c.remote ? c.remote : "-");
        // The comparison is exact on purpose: a delay such as 2/3 goes out as default text and
        // comes back, and rounding in that text would change the saved value a little with each
        // launch.
        EXPECT_EQ(PreferenceHandler::splashSceneTransisionDelay(), c.after) << label;
        // With nothing saved, a write shows as the key appearing.
        if (!c.stored) {
            EXPECT_EQ(splashDelayWritten(), c.after != 10.0f) << label;
        }
    }
}

TEST_F(GAHandlerRemoteConfigTest, UnparsableNumberLeavesItsTargetAndNamesTheKey) {
    // Neither 7 nor 3 is the default for its key (3 and 0), so finding them afterwards shows that
    // the targets were left alone and not reset.
    Utilities::WaitBeforeLevelStart = 7.0f;
    Utilities::currentHouseBG = 3;
    // The texts fail in different ways: a word, a decimal comma, a fraction where a whole number
    // is needed, and "nan", which common parsers accept as a float.
    analytics.remoteValues = {{"lvlStrtWait", "three"}, {"AdSpinner", "2,5"},
                              {"HouseBG", "1.5"},       {"NextBtnDelay", "nan"},
                              {"SplashDelay", ""},      {"LvlSequence1", "ok"}};
    GAHandler::MyOnRemoteConfigsUpdateFunction();
    EXPECT_FLOAT_EQ(Utilities::WaitBeforeLevelStart, 7.0f);
    EXPECT_FLOAT_EQ(Utilities::SPINNER_AD_LOAD_WAIT, 5.0f);
    EXPECT_EQ(Utilities::currentHouseBG, 3);
    EXPECT_FLOAT_EQ(Utilities::ShowNextButtonAfterDelay, 0.0f);
    EXPECT_FALSE(splashDelayWritten());
    // The keys after a bad one are still applied.
    EXPECT_EQ(Utilities::LevelNoVarient, "ok");
    EXPECT_TRUE(logged("GT >> RemoteConfig:lvlStrtWait is not a number: \"three\""));
    EXPECT_TRUE(logged("GT >> RemoteConfig:AdSpinner is not a number: \"2,5\""));
    EXPECT_TRUE(logged("GT >> RemoteConfig:HouseBG is not a number: \"1.5\""));
    EXPECT_TRUE(logged("GT >> RemoteConfig:SplashDelay is not a number: \"\""));
}

// A number the game could not live with (a level held on its start panel for ever) is refused.
TEST_F(GAHandlerRemoteConfigTest, OutOfRangeNumberLeavesItsTargetAndNamesTheKey) {
    Utilities::WaitBeforeLevelStart = 7.0f;
    // These all parse as numbers, so it is the range check that must refuse them. Even 1e30 fits
    // in a float, and 61 shows that the splash delay has an upper limit below it.
    analytics.remoteValues = {{"lvlStrtWait", "1000000"}, {"AdSpinner", "-1"},
                              {"NextBtnDelay", "1e30"},   {"SplashDelay", "61"}};
    GAHandler::MyOnRemoteConfigsUpdateFunction();
    EXPECT_FLOAT_EQ(Utilities::WaitBeforeLevelStart, 7.0f);
    EXPECT_FLOAT_EQ(Utilities::SPINNER_AD_LOAD_WAIT, 5.0f);
    EXPECT_FLOAT_EQ(Utilities::ShowNextButtonAfterDelay, 0.0f);
    EXPECT_FALSE(splashDelayWritten());
    EXPECT_TRUE(logged("GT >> RemoteConfig:lvlStrtWait is out of range (0 to 60): \"1000000\""));
    // The edges themselves are sane.
    GAHandler::once = false;
    // The range includes both ends, so 60 and 0 must be applied.
    analytics.remoteValues = {{"lvlStrtWait", "60"}, {"AdSpinner", "0"}};
    GAHandler::MyOnRemoteConfigsUpdateFunction();
    EXPECT_FLOAT_EQ(Utilities::WaitBeforeLevelStart, 60.0f);
    EXPECT_FLOAT_EQ(Utilities::SPINNER_AD_LOAD_WAIT, 0.0f);
}

// The whole path: the simulated server's file, its delayed answer, the handler on the scene.
TEST_F(GAHandlerRemoteConfigTest, SimulatedServerAnswerIsAppliedOnce) {
    { std::ofstream(dir / "remote.json") << R"({"lvlStrtWait": "4.5", "HouseBG": "1"})"; }
    engine::SimulatedAnalytics server(
        {dir.path(), dir / "remote.json", false, /*remoteConfigDelaySeconds=*/1.0});
    // The server has to replace the recorder before the component is created, because the
    // component registers and initialises with the service that is current at that moment.
    engine::Services::setAnalytics(&server);
    engine::Engine e;
    e.createObject("GAHandler").addComponent<GAHandler>();

    // The answer is delayed by 1.0, so the first poll must deliver nothing and the second one must
    // deliver the file's values.
    server.poll(0.0);
    EXPECT_FALSE(GAHandler::once);
    server.poll(1.0);
    EXPECT_TRUE(GAHandler::once);
    EXPECT_FLOAT_EQ(Utilities::WaitBeforeLevelStart, 4.5f);
    EXPECT_EQ(Utilities::currentHouseBG, 1);
    // This key is not in the file, so it gets its default along with the two that are.
    EXPECT_TRUE(Utilities::showLevel1Varient);
}

}  // namespace
