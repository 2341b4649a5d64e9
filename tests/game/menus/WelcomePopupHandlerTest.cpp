/*
 * Opens the main menu with its welcome popup showing and checks which buttons appear, what each
 * one pays and what closing restores. The plain gift is 250 coins and the doubled one, earned by
 * watching a rewarded advert, is 500. Tests call open() first, then click buttons and drive the
 * simulated advert through showing, watching and closing, stepping frames in between so that
 * callbacks can arrive. Payments are checked in three places: the stored balance, the label in the
 * top bar and the analytics record.
 */
#include "game/menus/WelcomePopupHandler.h"

#include <gtest/gtest.h>

#include "MenuRig.h"
#include "engine/ui/Text.h"

namespace {

const char* kPopup = "Canvas/WelcomePopup";
const char* kContinue = "Canvas/WelcomePopup/ContinueButton";
const char* kReward = "Canvas/WelcomePopup/RewardButton";

// A player back for another run, with or without a rewarded advert loaded.
class WelcomePopup : public ::testing::Test {
protected:
    // The advert has to be loaded before the menu opens, since the popup picks its buttons as it
    // is shown. ASSERT macros return from the enclosing function, so this helper must be void, and
    // popup is set only once they have all passed.
    void open(bool advertReady) {
        PreferenceHandler::SetIsGamePlayedFirstTime(true);
        if (advertReady) rig.loadRewarded();
        ASSERT_EQ(rig.ads.manager->IsRewardedAdReady(), advertReady);
        ASSERT_NE(rig.openMainMenu(), nullptr);
        ASSERT_TRUE(rig.active(kPopup));
        popup = rig.find(kPopup)->getComponent<WelcomePopupHandler>();
    }
    void expectClosed() {
        EXPECT_FALSE(rig.active(kPopup));
        EXPECT_FALSE(rig.active("Canvas/OverlayBG"));
        EXPECT_TRUE(rig.active("Teacher"));
        EXPECT_TRUE(rig.active("Canvas/TapToStart"));
    }
    std::string coinsLabel() {
        return rig.find("Canvas/TopBar/CoinCounter/Amount")->getComponent<engine::Text>()->text;
    }
    // Uses the same number for the balance and for the single recorded payment, so it fits only a
    // player who started with no coins and has been paid once.
    void expectPaid(int coins, const std::string& item) {
        EXPECT_EQ(PreferenceHandler::coins(), coins);
        EXPECT_EQ(coinsLabel(), std::to_string(coins));
        ASSERT_EQ(rig.analytics.resources.size(), 1u);
        const auto& r = rig.analytics.resources[0];
        EXPECT_EQ(r.flow, engine::AnalyticsService::ResourceFlow::Source);
        EXPECT_EQ(r.currency, "Coins");
        EXPECT_FLOAT_EQ(r.amount, static_cast<float>(coins));
        EXPECT_EQ(r.itemType, item);
        EXPECT_EQ(r.itemId, item);
    }

    MenuRig rig;
    WelcomePopupHandler* popup = nullptr;
};

TEST_F(WelcomePopup, WithNoAdvertReadyContinueComesAtOnceAndDoublingStaysHidden) {
    open(false);
    EXPECT_TRUE(rig.active(kContinue));
    EXPECT_FALSE(rig.active(kReward));
    EXPECT_FALSE(rig.active("Teacher"));
    EXPECT_FALSE(rig.active("Canvas/TapToStart"));
    EXPECT_TRUE(rig.active("Canvas/OverlayBG"));
    EXPECT_EQ(rig.countDesign("MainMenu:WelcomePopup:Show"), 1);
    EXPECT_EQ(rig.countDesign("MainMenu:WelcomePopup:2xRewardShow"), 0);
}

TEST_F(WelcomePopup, WithAnAdvertReadyContinueComesTwoSecondsAfterTheDoubling) {
    open(true);
    EXPECT_TRUE(rig.active(kReward));
    EXPECT_FALSE(rig.active(kContinue));
    EXPECT_EQ(rig.countDesign("MainMenu:WelcomePopup:2xRewardShow"), 1);
    // 1.9 and then 0.2 seconds bracket the two-second wait: still hidden at 1.9, shown by 2.1.
    rig.run(1.9);
    EXPECT_FALSE(rig.active(kContinue));
    rig.run(0.2);
    EXPECT_TRUE(rig.active(kContinue));
}

TEST_F(WelcomePopup, ContinuePaysTheWelcomeGiftAndCloses) {
    open(false);
    ASSERT_TRUE(rig.click(kContinue));
    expectPaid(250, "WelcomePopup");
    EXPECT_EQ(rig.countDesign("MainMenu:WelcomePopup:Continue:Tap"), 1);
    expectClosed();
}

TEST_F(WelcomePopup, AWatchedAdvertPaysDoubleAndClosesWhenDisplayed) {
    open(true);
    ASSERT_TRUE(rig.click(kReward));
    ASSERT_TRUE(rig.ads.runUntil([&] { return rig.ads.sim->isShowing(); }));
    rig.step();
    // An advert that is merely on screen pays nothing; the popup waits for the reward.
    EXPECT_TRUE(rig.active(kPopup));
    rig.ads.sim->watchToEnd();
    rig.step();
    rig.step();
    // Payment and closing happen while the advert is still open, before closeCurrent() is called
    // below.
    expectPaid(500, "RewardedVid");
    expectClosed();
    const std::vector<std::string> order = {
        "MainMenu:WelcomePopup:2xReward:Tap", "MainMenu:WelcomePopup:2xReward:OnAdAvailable",
        "MainMenu:WelcomePopup:2xReward:OnAdDisplayed", "MainMenu:WelcomePopup:2xReward:Received"};
    std::vector<std::string> seen;
    for (const auto& e : rig.analytics.designEvents)
        if (e.rfind("MainMenu:WelcomePopup:2xReward:", 0) == 0) seen.push_back(e);
    EXPECT_EQ(seen, order);
    rig.ads.sim->closeCurrent();
    rig.run(1);
    // Closing the advert after the reward must not pay a second time; the balance stays at 500.
    EXPECT_EQ(PreferenceHandler::coins(), 500);
}

TEST_F(WelcomePopup, AnAdvertClosedEarlyLeavesThePopupOpenWithBothButtons) {
    open(true);
    // Waits past the two seconds so that Continue is already visible, which lets the test check
    // that both buttons survive the early close.
    rig.run(2.1);
    ASSERT_TRUE(rig.click(kReward));
    ASSERT_TRUE(rig.ads.runUntil([&] { return rig.ads.sim->isShowing(); }));
    rig.ads.sim->closeCurrent();
    rig.run(1);
    EXPECT_TRUE(rig.active(kPopup));
    EXPECT_TRUE(rig.active(kReward));
    EXPECT_TRUE(rig.active(kContinue));
    EXPECT_EQ(PreferenceHandler::coins(), 0);
    EXPECT_TRUE(rig.analytics.resources.empty());
}

// Continue tapped after the doubling but before the advert's callbacks: one payment only.
TEST_F(WelcomePopup, TheGiftIsPaidOncePerShowingWhateverTheOrderOfTapsAndCallbacks) {
    open(true);
    rig.run(2.1);
    ASSERT_TRUE(rig.click(kReward));
    ASSERT_TRUE(rig.click(kContinue));
    // Whether the advert still comes up after the popup has closed is left open. If it does,
    // watching it to the end must add nothing to the 250 already paid.
    if (rig.ads.runUntil([&] { return rig.ads.sim->isShowing(); })) {
        rig.ads.sim->watchToEnd();
        rig.run(1);
        rig.ads.sim->closeCurrent();
    }
    rig.run(1);
    expectPaid(250, "WelcomePopup");
    expectClosed();
    // The next showing pays again.
    rig.analytics.resources.clear();
    // Activating the object again counts as a new showing and renews the right to one payment: 250
    // + 250 = 500.
    rig.find(kPopup)->setActive(true);
    ASSERT_TRUE(rig.click(kContinue));
    EXPECT_EQ(PreferenceHandler::coins(), 500);
}

TEST_F(WelcomePopup, DoublingWithoutAnAdvertAsksForOneAndStaysOpen) {
    open(false);
    // Called directly because the button is hidden when no advert is ready, so it cannot be
    // clicked.
    popup->OnDoubleRewardPressed();
    EXPECT_EQ(rig.countDesign("MainMenu:WelcomePopup:2xReward:OnAdNotAvailable"), 1);
    EXPECT_TRUE(rig.ads.manager->IsRewardedAdsRequestInProcess());
    EXPECT_TRUE(rig.active(kPopup));
    EXPECT_EQ(PreferenceHandler::coins(), 0);
}

}  // namespace
