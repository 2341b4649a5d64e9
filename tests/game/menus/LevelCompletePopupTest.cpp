/*
 * Checks the popup shown after a finished level: what it pays, how the needle on its dial
 * multiplies that pay, and how each button leaves. The dial is first tested alone on a bare
 * engine; the other tests open the popup through a rig with simulated adverts, then click, run
 * time forward and compare balance, texts, logged events and game state. Balance, selected level
 * and next scene are shared static state, so cases in a loop build a new rig each. Adverts must be
 * loaded before the popup opens, since the reward meter depends on one being ready. The last test
 * compares rendered pixels with the multiples.
 */
#include "game/menus/LevelCompletePopup.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "ResultPopupRig.h"
#include "game/menus/MenusManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/device/Screen.h"
#include "render/Renderer.h"

namespace {

constexpr const char* kPopup = "LevelCompletePopup";

// Builds the full scene path of a child, for example "LevelCompletePopup/RewardMeter" from
// "RewardMeter".
std::string at(const std::string& child) {
    return std::string(kPopup) + "/" + child;
}

TEST(LevelCompletePopupDial, MultipleFollowsTheNeedleAcrossEveryBorder) {
    engine::Engine e;
    auto* popup = e.createObject("Popup").addComponent<LevelCompletePopup>();
    engine::Object& needle = e.createObject("Needle");
    // The multiple depends on how far the needle leans from upright, the same to both sides: 5 up
    // to 22 degrees, 3 beyond that through 65, 2 through 90, and 0 past it. Angles wrap, so 337.5
    // is a lean of 22.5 and gives 3, just as -23 does, and 360 counts as upright.
    const struct {
        float z;
        int multiple;
    } cases[] = {
        {0, 5},      {22, 5},  {22.5f, 3},  {65, 3},  {65.5f, 2},  {90, 2},  {90.5f, 0},  {180, 0},
        {269.5f, 0}, {270, 2}, {294.5f, 2}, {295, 3}, {337.5f, 3}, {338, 5}, {359.5f, 5}, {-22, 5},
        {-23, 3},    {-65, 3}, {-66, 2},    {-90, 2}, {-91, 0},    {360, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        needle.transform().setLocalEulerAngles({0, 0, c.z});
        EXPECT_EQ(popup->GetCoinsMultiple(&needle), c.multiple);
    }
    // A missing needle pays nothing instead of crashing.
    EXPECT_EQ(popup->GetCoinsMultiple(nullptr), 0);
}

// Each case is a fresh install: its own saves, records and advert service.
using Rig = ResultPopupRig<LevelCompletePopup>;

// The advert is loaded first because the popup shows its meter on opening only when one is ready.
LevelCompletePopup* open(Rig& rig, bool rewardedReady) {
    if (rewardedReady) rig.loadRewarded();
    return rig.open(GameState::LEVEL_COMPLETE);
}

// Puts the needle where the test wants it and taps "GET", which freezes it there.
void getAt(Rig& rig, float z) {
    rig.find(at("RewardMeter/Needle"))->transform().setLocalEulerAngles({0, 0, z});
    ASSERT_TRUE(rig.click(at("GetRewardBtn")));
}

TEST(LevelCompletePopup, OpeningPaysTheBaseRewardAndShowsTheMeterOnlyWithAnAdvert) {
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready);
        Rig rig;
        Utilities::allLevelsUnlocked = false;
        Utilities::currentSelectedLevel = 7;
        // Read before opening, because opening already pays the base reward of 10.
        const int before = PreferenceHandler::coins();
        LevelCompletePopup* popup = open(rig, ready);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(PreferenceHandler::GetLevelCompletedStatus(7));
        EXPECT_EQ(PreferenceHandler::coins(), before + 10);
        // The counter climbs to the new balance from the one before the level's coins.
        EXPECT_EQ(rig.textOf(at("CoinCounter/Amount")), std::to_string(before));
        EXPECT_EQ(rig.textOf(at("RewardArea/RewardCoins/Amount")), "+10");
        // Ten base coins times the top multiple of 5. The text is set even when the button stays
        // hidden for lack of an advert.
        EXPECT_EQ(rig.textOf(at("GetRewardBtn/Label")), "GET\n50");
        EXPECT_EQ(rig.active(at("RewardMeter")), ready);
        EXPECT_EQ(rig.active(at("GetRewardBtn")), ready);
        // With no advert to offer, the continue button is there at once; otherwise it is held back
        // so that the meter is seen first.
        EXPECT_EQ(rig.active(at("ContinueParent/ContinueButton")), !ready);
        EXPECT_EQ(rig.countDesign("LevelComplete:RewardPanel:Show"), ready ? 1 : 0);
        EXPECT_EQ(rig.countDesign("LevelComplete:Show"), 1);
        // The plain way on always appears after two seconds.
        rig.run(2.1);
        EXPECT_EQ(rig.textOf(at("CoinCounter/Amount")), std::to_string(before + 10));
        EXPECT_TRUE(rig.active(at("ContinueParent/ContinueButton")));
    }
}

// The button says what a tap pays where the needle is now, not the dial's best segment.
TEST(LevelCompletePopup, TheRewardButtonReadsWhatATapPays) {
    Rig rig;
    ASSERT_NE(open(rig, true), nullptr);
    engine::Object* needle = rig.find(at("RewardMeter/Needle"));
    // The angles stay well clear of the borders: 80 lies between 65 and 90 and doubles, 300 is a
    // lean of 60 and triples, and 180 is off the paying half.
    const struct {
        float z;
        const char* label;
    } cases[] = {{80, "GET\n20"}, {300, "GET\n30"}, {0, "GET\n50"}, {180, "GET\n0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        needle->transform().setLocalEulerAngles({0, 0, c.z});
        rig.step();
        // The angle is read back after the step, so the expected pay follows the needle even if
        // the frame moved it. The fixed label then makes sure it stayed in the intended segment.
        const int pays = 10 * LevelCompletePopup::CoinsMultipleAt(
                                  needle->transform().localEulerAngles().z);
        EXPECT_EQ(rig.textOf(at("GetRewardBtn/Label")), "GET\n" + std::to_string(pays));
        EXPECT_EQ(rig.textOf(at("GetRewardBtn/Label")), c.label);
    }
}

// The older family's manager pays the level's coins before the popup opens: the popup shows
// them with its own as what the level paid, counting up from the balance before both.
TEST(LevelCompletePopup, CoinsPaidBeforeOpeningAreShownAsPaid) {
    Rig rig;
    // The balance goes from 100 to 110 with the manager's payment and to 120 with the popup's own,
    // so the popup must show "+20" and start its counter at 100.
    Utilities::AddCoins(100);
    Utilities::AddCoins(Utilities::coinsOnLevelComplete);
    // The states are changed by hand instead of through the rig's open, which leaves room to set
    // the earlier reward before the first step.
    GameStateManager::Instance->ChangeGameState(GameState::GAMEPLAY);
    GameStateManager::Instance->ChangeGameState(GameState::LEVEL_COMPLETE);
    // The cast gives null if some other popup is active, and the next line stops the test then.
    auto* popup = dynamic_cast<LevelCompletePopup*>(MenusManager::Instance->currentActivePopup.get());
    ASSERT_NE(popup, nullptr);
    // Has to be set before the step below, after which the reward and counter texts are read.
    popup->earlierReward = Utilities::coinsOnLevelComplete;
    rig.step();
    EXPECT_EQ(PreferenceHandler::coins(), 120);
    EXPECT_EQ(rig.textOf(at("RewardArea/RewardCoins/Amount")), "+20");
    EXPECT_EQ(rig.textOf(at("CoinCounter/Amount")), "100");
    // Gives the counter time to finish climbing.
    rig.run(1.2);
    EXPECT_EQ(rig.textOf(at("CoinCounter/Amount")), "120");
}

TEST(LevelCompletePopup, EarnedRewardMultipliesTheLevelsCoinsByTheNeedleAndMovesOn) {
    // The total replaces the 10 coins paid on opening and is not added to them. At multiple 5 the
    // balance ends 50 above where it began, so the advert brings 40 more; at multiple 0 it ends
    // where it began.
    const struct {
        float z;
        int multiple;
        int total;
    } cases[] = {{0, 5, 50}, {80, 2, 20}, {300, 3, 30}, {180, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        Rig rig;
        // Level 29 is the last one, so moving on must wrap round to level 1.
        Utilities::currentSelectedLevel = 29;
        // Interstitials are made available so that the count of zero at the end means one was held
        // back, not that none could be shown.
        rig.loadInterstitials();
        const int before = PreferenceHandler::coins();
        ASSERT_NE(open(rig, true), nullptr);
        getAt(rig, c.z);
        ASSERT_TRUE(rig.watchRewarded());
        const std::string m = std::to_string(c.multiple);
        EXPECT_EQ(rig.countDesign("LevelComplete:RewardPanel:" + m + "xReward:Tap"), 1);
        EXPECT_EQ(rig.countDesign("LevelComplete:RewardPanel:" + m + "xReward:OnAdDisplayed"), 1);
        EXPECT_EQ(rig.countDesign("LevelComplete:RewardPanel:" + m + "xReward:Received"), 1);
        EXPECT_EQ(PreferenceHandler::coins(), before + c.total);
        rig.run(1.1);
        EXPECT_EQ(rig.textOf(at("CoinCounter/Amount")), std::to_string(before + c.total));
        EXPECT_EQ(rig.textOf(at("RewardArea/RewardCoins/Amount")), "+" + std::to_string(c.total));
        EXPECT_EQ(rig.resourceEvents("RewardedVid", static_cast<float>(c.total)), 1);
        EXPECT_TRUE(rig.popup->isRadShown);
        EXPECT_EQ(rig.popup->rewardCoinsObject->anchoredPosition.y, 639);
        // The reward can be taken once per opening: the button goes dead and the other exits are
        // hidden while the popup waits to move on.
        EXPECT_FALSE(rig.find(at("GetRewardBtn"))->getComponent<engine::Button>()->interactable);
        EXPECT_FALSE(rig.active(at("ContinueParent")));

        // Two seconds after the reward the next level loads by itself, with no interstitial.
        ASSERT_EQ(rig.state(), GameState::LEVEL_COMPLETE);
        // The limit is counted from here, after the 1.1 seconds already run, so it leaves slack
        // over the two second delay.
        ASSERT_TRUE(rig.ads.runUntil([&] { return rig.state() == GameState::LOADING; }, 2.5));
        EXPECT_EQ(Utilities::currentSelectedLevel, 1);
        EXPECT_EQ(Utilities::nextSceneToLoadPath, "Scenes/MainGame");
        EXPECT_EQ(rig.interstitialsShown(), 0);
    }
}

TEST(LevelCompletePopup, GetWithoutAnAdvertOnlyFreezesTheNeedle) {
    Rig rig;
    LevelCompletePopup* popup = open(rig, false);
    ASSERT_NE(popup, nullptr);
    // A lean of 40 lies between 22 and 65, which is why the events below carry 3x.
    popup->needle->transform().setLocalEulerAngles({0, 0, 40});
    // Called directly because the button is hidden without an advert and could not be clicked.
    popup->OnButtonPressed("GetCoins");
    EXPECT_FALSE(popup->needleAnim->enabled());
    EXPECT_EQ(rig.countDesign("LevelComplete:RewardPanel:3xReward:Tap"), 1);
    // The tap is logged in any case, but the advert step must not be, since nothing was loaded.
    EXPECT_EQ(rig.countDesign("LevelComplete:RewardPanel:3xReward:OnAdAvailable"), 0);
    rig.run(0.5);
    EXPECT_FALSE(rig.ads.sim->isShowing());
    EXPECT_EQ(rig.state(), GameState::LEVEL_COMPLETE);
}

TEST(LevelCompletePopup, ARewardedAdvertClosedEarlyPaysNothingAndLeavesTheExitsOpen) {
    Rig rig;
    rig.loadInterstitials();
    ASSERT_NE(open(rig, true), nullptr);
    // Taken after opening, so the base reward is already in it and any change would come from the
    // advert.
    const int coins = PreferenceHandler::coins();
    getAt(rig, 0);
    // The advert appears some time after the tap, so the test waits for it before closing it.
    ASSERT_TRUE(rig.ads.runUntil([&] { return rig.ads.sim->isShowing(); }, 2));
    rig.ads.sim->closeCurrent();
    // Waits for the manager to learn of the close too; the simulator and the manager keep separate
    // states.
    ASSERT_TRUE(rig.ads.runUntil([&] { return !rig.ads.manager->isFullScreenAdShowing; }, 2));
    // Longer than the two seconds after which an earned reward moves on, so staying in place shows
    // that no such timer was started.
    rig.run(2.5);
    EXPECT_EQ(PreferenceHandler::coins(), coins);
    EXPECT_FALSE(rig.popup->isRadShown);
    EXPECT_EQ(rig.state(), GameState::LEVEL_COMPLETE);
    ASSERT_TRUE(rig.click(at("ContinueParent/ContinueButton")));
    // Leaving without an earned reward still brings the usual interstitial, unlike the automatic
    // move after one.
    EXPECT_EQ(rig.interstitialsShown(), 1);
    EXPECT_EQ(rig.state(), GameState::LOADING);
}

// One row for each way out: which button is pressed and everything that must be true afterwards.
struct Exit {
    const char* button;  // empty: no button in the template, pressed by name
    const char* btnEvent;
    GameState state;
    const char* scene;
    int level;  // after leaving from level 29
    const char* designEvent;
    bool interstitial;
};

// The parameter says whether an interstitial was already offered before the popup opened, in which
// case no exit may show another.
class LevelCompletePopupExit : public ::testing::TestWithParam<bool> {};

TEST_P(LevelCompletePopupExit, EveryButtonLeavesTheWayItSays) {
    const bool offeredBefore = GetParam();
    // Starting from level 29, continue wraps to 1 while restart and home keep 29. The store and
    // the unknown name load no scene, and the unknown name must leave the popup where it is.
    const Exit exits[] = {
        {"ContinueParent/ContinueButton", "Continue", GameState::LOADING, "Scenes/MainGame", 1,
         "LevelComplete:Continue:Tap", true},
        {"ContinueParent/RestartButton", "Restart", GameState::LOADING, "Scenes/MainGame", 29,
         "LevelComplete:Restart", true},
        {"ContinueParent/HomeButton", "Home", GameState::LOADING, "Scenes/MainMenu", 29,
         "LevelComplete:Home", true},
        {"", "IAP_Store", GameState::IAP_STORE, "", 29, "LevelComplete:Store:Tap", false},
        {"", "Nothing", GameState::LEVEL_COMPLETE, "", 29, "", false},
    };
    for (const Exit& x : exits) {
        SCOPED_TRACE(x.btnEvent);
        Rig rig;
        ASSERT_NE(rig.openAfterLevel(GameState::LEVEL_COMPLETE, 29, offeredBefore), nullptr);
        // Waits past the two second delay so that the exit buttons can be clicked.
        rig.run(2.1);
        ASSERT_TRUE(rig.press(*x.button ? at(x.button) : "", x.btnEvent));
        EXPECT_EQ(rig.state(), x.state);
        EXPECT_EQ(Utilities::nextSceneToLoadPath, x.scene);
        EXPECT_EQ(Utilities::currentSelectedLevel, x.level);
        // The unknown name has no event of its own to count.
        if (*x.designEvent) {
            EXPECT_EQ(rig.countDesign(x.designEvent), 1);
        }
        // One interstitial is due only when the exit calls for it and none was offered before; the
        // store never shows one.
        EXPECT_EQ(rig.interstitialsShown(), x.interstitial && !offeredBefore ? 1 : 0);
        // The plain continue books the base reward it paid on opening.
        EXPECT_EQ(rig.resourceEvents("LevelComplete", 10), x.level == 1 ? 1 : 0);
        // Level 1 marks the continue row, the only exit that changes the level, so restart and
        // home must not book the reward.
        EXPECT_EQ(rig.countDesign("LevelComplete:1xReward:Received"), x.level == 1 ? 1 : 0);
    }
}

// Runs the exits once for each value of the parameter and puts a readable word in the test name
// instead of an index.
INSTANTIATE_TEST_SUITE_P(InterstitialOfferedBeforeThePopup, LevelCompletePopupExit, ::testing::Bool(),
                         [](const auto& c) { return c.param ? "Offered" : "NotOffered"; });

TEST(LevelCompletePopup, RestartKeepsTheCompletionAndTheFirstOpeningsCoins) {
    Rig rig;
    Utilities::allLevelsUnlocked = false;
    Utilities::currentSelectedLevel = 4;
    ASSERT_NE(open(rig, false), nullptr);
    // Includes the 10 coins paid on opening; restarting must neither take them back nor pay them
    // again.
    const int coins = PreferenceHandler::coins();
    ASSERT_TRUE(rig.click(at("ContinueParent/RestartButton")));
    EXPECT_EQ(Utilities::currentSelectedLevel, 4);
    EXPECT_TRUE(PreferenceHandler::GetLevelCompletedStatus(4));
    EXPECT_EQ(PreferenceHandler::coins(), coins);
}

// A load under way cannot be backed out of: the loading popup stays and the result popup
// neither opens again nor pays again.
TEST(LevelCompletePopup, BackOnTheLoadingPopupIsRefusedAndPaysNothingAgain) {
    Rig rig;
    ASSERT_NE(open(rig, false), nullptr);
    const int coins = PreferenceHandler::coins();
    ASSERT_TRUE(rig.click(at("ContinueParent/RestartButton")));
    rig.step();
    ASSERT_EQ(rig.state(), GameState::LOADING);
    ASSERT_TRUE(MenusManager::Instance && MenusManager::Instance->currentActivePopup);
    // Kept so the test can tell that the very same popup is still active, not a new one of the
    // same kind.
    PopupBase* loading = MenusManager::Instance->currentActivePopup.get();
    loading->OnBackButtonPressed();
    rig.run(0.1);
    EXPECT_EQ(rig.state(), GameState::LOADING);
    EXPECT_EQ(MenusManager::Instance->currentActivePopup.get(), loading);
    EXPECT_EQ(PreferenceHandler::coins(), coins);
    // A single show event over the whole test proves that the result popup did not open a second
    // time.
    EXPECT_EQ(rig.countDesign("LevelComplete:Show"), 1);
}

// The dial the player sees pays what it shows: every colour band sits where the
// needle's reading gives that band's multiple.
TEST(LevelCompletePopup, DialArtMatchesTheMultiplesUnderTheNeedle) {
    // Screen, layout and rendered surface all use 1080 by 1920, so a layout position can be used
    // directly as a pixel position.
    engine::Screen::setSize(1080, 1920);
    Rig rig;
    LevelCompletePopup* popup = open(rig, true);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(rig.active(at("RewardMeter")));
    const engine::Vec2 screen{1080, 1920};
    auto centre = engine::RectTransform::frameOf(*popup->rewardMeter, screen);
    ASSERT_TRUE(centre);
    auto surface = engine::Renderer::renderToSurface(rig.engine(), 1080, 1920);
    ASSERT_TRUE(surface);
    // Finds which band is painted at a given needle angle by sampling one pixel on a circle round
    // the dial's centre.
    auto multipleDrawnAt = [&](float degrees) {
        // Near the outer edge of the band: clear of the labels and of the needle's tip.
        const float r = 288, a = degrees * 3.14159265f / 180;
        // Positive angles turn counterclockwise, so x shrinks: at 90 degrees the sample lies 288
        // pixels left of the centre and level with it.
        const int x = static_cast<int>(std::lround(centre->origin.x - r * std::sin(a)));
        // Layout y grows upwards while surface rows count from the top, hence the subtraction from
        // 1920.
        const int y = static_cast<int>(std::lround(1920 - (centre->origin.y + r * std::cos(a))));
        // Pitch is in bytes, so the row is found through a byte pointer before it is read as
        // 32-bit pixels.
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        std::uint8_t red, green, blue;
        SDL_GetRGB(reinterpret_cast<const std::uint32_t*>(row)[x], surface->format, &red, &green,
                   &blue);
        // Band colours as painted, each with its multiple. The red, green and blue differences
        // together must stay under 24, which allows for small rendering changes but keeps the
        // bands apart.
        const struct {
            int r, g, b, multiple;
        } bands[] = {{0xe8, 0x54, 0x2f, 5}, {0x2f, 0xa8, 0x4f, 3}, {0x3d, 0x7f, 0xd6, 2}};
        for (const auto& band : bands)
            if (std::abs(red - band.r) + std::abs(green - band.g) + std::abs(blue - band.b) < 24)
                return band.multiple;
        // No angle yields -1, so a pixel of any other colour fails the comparison.
        return -1;
    };
    // A separate object carries the test angle, so the popup's own needle is left alone and one
    // rendering serves the whole sweep.
    engine::Object& probe = rig.engine().createObject("Probe");
    // Stops short of 90 on both sides, where the paying half ends. In whole degrees the skip below
    // drops 21 to 23 and 64 to 66 on each side.
    for (float z = -88; z <= 88; z += 1) {
        // Antialiased edges between bands are no one's.
        if (std::abs(std::abs(z) - 22) < 1.5f || std::abs(std::abs(z) - 65) < 1.5f) continue;
        SCOPED_TRACE(z);
        probe.transform().setLocalEulerAngles({0, 0, z});
        EXPECT_EQ(multipleDrawnAt(z), popup->GetCoinsMultiple(&probe));
    }
}

}  // namespace
