/*
 * Drives the level-failed popup through its real template and checks what its buttons do to coins,
 * levels, game state, the next scene, analytics and adverts. Each case builds its own rig, and
 * opening goes through GAMEPLAY into LEVEL_FAILED so that the menus manager creates the popup.
 * Buttons are then found by scene path, and a rewarded advert has to be loaded, tapped for and
 * watched to its end before its reward is checked. Utilities holds static values that outlive a
 * rig, so a test sets the ones it depends on before it taps.
 */
#include "game/menus/LevelFailedPopup.h"

#include <gtest/gtest.h>

#include <string>

#include "ResultPopupRig.h"

namespace {

constexpr const char* kPopup = "LevelFailedPopup";

// Gives the scene path of a child: at("Home") is "LevelFailedPopup/Home", the form that find,
// click and textOf take.
std::string at(const std::string& child) {
    return std::string(kPopup) + "/" + child;
}

// Each case is a fresh install: its own saves, records and advert service.
using Rig = ResultPopupRig<LevelFailedPopup>;

// The rig also keeps the result in rig.popup, which isRadShown and press by name go through, so
// callers assert it is not null first.
LevelFailedPopup* open(Rig& rig) {
    return rig.open(GameState::LEVEL_FAILED);
}

TEST(LevelFailedPopup, OpeningShowsTheBalance) {
    Rig rig;
    // The coins are added before the popup opens, so the counter has to read the saved balance on
    // opening and not wait for a later change.
    Utilities::AddCoins(345);
    ASSERT_NE(open(rig), nullptr);
    EXPECT_EQ(rig.textOf(at("CoinCounter/Amount")), "345");
    EXPECT_EQ(rig.countDesign("LevelFail:Show"), 1);
    EXPECT_EQ(PreferenceHandler::coins(), 345);
}

TEST(LevelFailedPopup, TwoCoinAdvertsAddTwoThousandAndTheExitsThenShowNoInterstitial) {
    Rig rig;
    // Both interstitial slots are filled first, so the zero at the end means they were held back
    // and not that none was ready.
    rig.loadInterstitials();
    ASSERT_NE(open(rig), nullptr);
    const int before = PreferenceHandler::coins();
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        // Showing an advert uses it up, so each round loads another. The step gives the popup a
        // frame to notice it before the tap.
        rig.loadRewarded();
        rig.step();
        ASSERT_TRUE(rig.click(at("GetCoins")));
        ASSERT_TRUE(rig.watchRewarded());
        // Just closed, the next advert is still loading: the button says so and takes no tap.
        rig.step();
        EXPECT_FALSE(rig.find(at("GetCoins"))->getComponent<engine::Button>()->interactable);
        EXPECT_FALSE(rig.click(at("GetCoins")));
        // Totals are measured from the balance at opening and grow with the round: before + 1000,
        // then before + 2000. The event counts rise with them, so a reward paid twice for one
        // advert would fail here.
        EXPECT_EQ(PreferenceHandler::coins(), before + 1000 * i);
        EXPECT_EQ(rig.textOf(at("CoinCounter/Amount")), std::to_string(before + 1000 * i));
        EXPECT_EQ(rig.resourceEvents("RewardedVid", 1000), i);
        EXPECT_EQ(rig.countDesign("LevelFail:1000Coins:RewardUser"), i);
        EXPECT_EQ(rig.state(), GameState::LEVEL_FAILED);
    }
    EXPECT_TRUE(rig.popup->isRadShown);
    ASSERT_TRUE(rig.click(at("Home")));
    EXPECT_EQ(rig.state(), GameState::LOADING);
    EXPECT_EQ(Utilities::nextSceneToLoadPath, "Scenes/MainMenu");
    EXPECT_EQ(rig.interstitialsShown(), 0);
}

// A skip paid for with an advert is kept at once, as a win would be; the level is not marked won.
TEST(LevelFailedPopup, SkipIsSavedAtOnceAndWrapsAfterTheLastLevel) {
    Rig rig;
    // These are statics, so the test sets them itself. Level 29 is the last one that can be
    // played.
    Utilities::allLevelsUnlocked = false;
    PreferenceHandler::setCurrentLevel(29);
    Utilities::currentSelectedLevel = 29;
    rig.loadInterstitials();
    rig.loadRewarded();
    ASSERT_NE(open(rig), nullptr);
    rig.step();
    ASSERT_TRUE(rig.click(at("SkipLevel")));
    EXPECT_EQ(rig.countDesign("LevelFail:skipLevel:AdAvailable"), 1);
    ASSERT_TRUE(rig.watchRewarded());
    EXPECT_EQ(rig.countDesign("LevelFail:skipLevel:OnAdDisplayed"), 1);
    EXPECT_EQ(rig.state(), GameState::LOADING);
    EXPECT_EQ(Utilities::nextSceneToLoadPath, "Scenes/MainGame");
    // The two level numbers part here: from 29 the saved level moves on to 30, while the level to
    // play wraps round to 1.
    EXPECT_EQ(Utilities::currentSelectedLevel, 1);
    EXPECT_EQ(PreferenceHandler::currentLevel(), 30);
    EXPECT_FALSE(PreferenceHandler::GetLevelCompletedStatus(29));
    EXPECT_EQ(rig.interstitialsShown(), 0);
}

// Without a rewarded advert both offers show they are not ready and take no tap; the popup asks
// for one itself, and once it has loaded they work.
TEST(LevelFailedPopup, WithoutARewardedAdvertBothOffersWaitForOne) {
    for (const char* button : {"GetCoins", "SkipLevel"}) {
        SCOPED_TRACE(button);
        // A fresh rig for each button, because the tap at the end of a round leaves an advert on
        // screen.
        Rig rig;
        Utilities::currentSelectedLevel = 5;
        ASSERT_FALSE(rig.ads.manager->IsRewardedAdReady());
        ASSERT_NE(open(rig), nullptr);
        // The test has asked for no advert itself, so a request under way can only come from
        // opening the popup.
        EXPECT_TRUE(rig.ads.manager->IsRewardedAdsRequestInProcess());
        const int coins = PreferenceHandler::coins();
        // A refused tap must leave no trace: state, selected level and coins all stay as they
        // were.
        EXPECT_FALSE(rig.click(at(button)));
        EXPECT_EQ(rig.state(), GameState::LEVEL_FAILED);
        EXPECT_EQ(Utilities::currentSelectedLevel, 5);
        EXPECT_EQ(PreferenceHandler::coins(), coins);
        ASSERT_TRUE(rig.ads.runUntil([&] { return rig.ads.manager->IsRewardedAdReady(); }, 10));
        rig.step();
        EXPECT_TRUE(rig.click(at(button)));
        EXPECT_TRUE(rig.ads.runUntil([&] { return rig.ads.sim->isShowing(); }, 2));
    }
}

TEST(LevelFailedPopup, AnOfferWithTheAdvertStillLoadingWaitsBehindTheSpinner) {
    // The advert takes a second to load: within the wait it shows, past it the game goes on.
    for (float wait : {5.0f, 0.5f}) {
        SCOPED_TRACE(wait);
        Rig rig;
        Utilities::SPINNER_AD_LOAD_WAIT = wait;  // as the remote "AdSpinner" sets it
        // The spinner is a child of the HUD, so one is needed here. With it in place the tap is
        // accepted although no advert is ready, unlike in the test above.
        rig.engine().instantiate("Prefabs/HUD");
        ASSERT_NE(open(rig), nullptr);
        ASSERT_FALSE(rig.ads.manager->IsRewardedAdReady());
        const int coins = PreferenceHandler::coins();
        ASSERT_TRUE(rig.click(at("GetCoins")));
        rig.step();
        EXPECT_TRUE(rig.active("HUD/AdLoading"));
        // Game time stands still behind the spinner and must run again once it goes, whether or
        // not the advert came.
        EXPECT_EQ(rig.engine().time().timeScale(), 0.0f);

        // With a wait of 5 the advert arrives, is watched and pays 1000. With 0.5 the spinner
        // closes first, watchRewarded gives up because nothing is shown, and the coins stay the
        // same.
        const bool arrivesInTime = wait > 1.0f;
        EXPECT_EQ(rig.watchRewarded(), arrivesInTime);
        EXPECT_FALSE(rig.active("HUD/AdLoading"));
        EXPECT_EQ(rig.engine().time().timeScale(), 1.0f);
        EXPECT_EQ(PreferenceHandler::coins(), coins + (arrivesInTime ? 1000 : 0));
        EXPECT_EQ(rig.countDesign(arrivesInTime ? "Admob:rAd:Spinner:Loaded"
                                                : "Admob:rAd:Spinner:Close"),
                  1);
        // A late advert stays loaded for the player's next tap.
        if (!arrivesInTime) {
            rig.run(1.0);
            EXPECT_TRUE(rig.ads.manager->IsRewardedAdReady());
            EXPECT_FALSE(rig.ads.sim->isShowing());
        }
    }
}

// The parameter tells whether an interstitial was already offered before the popup opened; if so,
// the exits must not show another.
class LevelFailedPopupExit : public ::testing::TestWithParam<bool> {};

TEST_P(LevelFailedPopupExit, EveryExitLoadsItsSceneAndKeepsTheLevel) {
    const bool offeredBefore = GetParam();
    const struct {
        const char* button;  // empty: no button in the template, pressed by name
        const char* btnEvent;
        GameState state;
        // An empty scene means the exit must leave the path alone: openAfterLevel clears it, so it
        // has to be still empty afterwards.
        const char* scene;
        const char* designEvent;
        bool interstitial;
    } exits[] = {
        {"Restart", "Restart", GameState::LOADING, "Scenes/MainGame", "LevelFail:Retry", true},
        {"Home", "Home", GameState::LOADING, "Scenes/MainMenu", "LevelFail:Home", true},
        {"", "Next", GameState::LOADING, "Scenes/MainGame", "", true},
        {"", "IAP_Store", GameState::IAP_STORE, "", "LevelFail:Store:Tap", false},
        {"", "Nothing", GameState::LEVEL_FAILED, "", "", false},
    };
    for (const auto& x : exits) {
        SCOPED_TRACE(x.btnEvent);
        Rig rig;
        ASSERT_NE(rig.openAfterLevel(GameState::LEVEL_FAILED, 29, offeredBefore), nullptr);
        // Counted after opening, so the popup's own show event is not taken for one logged by the
        // button.
        const std::size_t designBefore = rig.analytics.designEvents.size();
        ASSERT_TRUE(rig.press(*x.button ? at(x.button) : "", x.btnEvent));
        EXPECT_EQ(rig.state(), x.state);
        EXPECT_EQ(Utilities::nextSceneToLoadPath, x.scene);
        EXPECT_EQ(Utilities::currentSelectedLevel, 29);
        // Home shows one interstitial when none was offered before and none otherwise; IAP_Store
        // shows none in either case.
        EXPECT_EQ(rig.interstitialsShown(), x.interstitial && !offeredBefore ? 1 : 0);
        if (*x.designEvent) {
            EXPECT_EQ(rig.countDesign(x.designEvent), 1);
        } else if (!x.interstitial || offeredBefore) {
            // Showing an interstitial logs design events of its own, so the total is compared only
            // where none is shown. That leaves out Next in the NotOffered run.
            EXPECT_EQ(rig.analytics.designEvents.size(), designBefore);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(InterstitialOfferedBeforeThePopup, LevelFailedPopupExit, ::testing::Bool(),
                         [](const auto& c) { return c.param ? "Offered" : "NotOffered"; });

}  // namespace
