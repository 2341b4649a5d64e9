/*
 * Drives the in-game HUD, built from its prefab, inside a rig that supplies the state machine,
 * adverts, analytics and clock. The fixture stores a balance and enters gameplay before it creates
 * the HUD, so the tests begin with a HUD that has already run a frame. They then press buttons or
 * call the HUD directly, step the engine so that popups come and go, and read back the game state,
 * time scale, next scene path and logged events.
 */
#include "game/menus/HUD.h"

#include <gtest/gtest.h>

#include "PopupFlowRig.h"
#include "game/ads/AdIntervalTimer.h"
#include "game/ads/AdSpinnerHandler.h"
#include "game/core/Utilities.h"
#include "engine/ui/CanvasGroup.h"

using S = GameState;

namespace {

class HUDTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stored before the HUD exists, so the counter starts at 120 and reads 150 once a later
        // test adds 30.
        engine::PreferenceStore::current()->setInt("Coins", 120);
        rig.states->ChangeGameState(S::GAMEPLAY);
        root = rig.engine().instantiate("Prefabs/HUD");
        ASSERT_NE(root, nullptr);
        hud = root->getComponent<HUD>();
        rig.step();
    }
    PopupFlowRig rig;
    engine::Object* root = nullptr;
    HUD* hud = nullptr;
};

TEST_F(HUDTest, TemplateWiresEveryPartAndShowsTheBalance) {
    EXPECT_EQ(HUD::_instance, hud);
    ASSERT_TRUE(hud->coinsTxt);
    EXPECT_EQ(hud->coinsTxt->text, "120");
    ASSERT_TRUE(hud->objectiveObj);
    EXPECT_FALSE(hud->objectiveObj->activeSelf());
    ASSERT_TRUE(hud->AdLoading);
    EXPECT_FALSE(hud->AdLoading->activeSelf());
    ASSERT_TRUE(hud->adIntervalTimer);
    ASSERT_NE(root->getComponent<AdSpinnerHandler>(), nullptr);
    EXPECT_EQ(root->getComponent<AdSpinnerHandler>()->spinnerObject, hud->AdLoading);

    hud->ShowObjective("Soak the teacher");
    EXPECT_TRUE(hud->objectiveObj->activeInHierarchy());
    EXPECT_EQ(hud->objectivesText->text, "Soak the teacher");

    // A second HUD does not take over while the first lives.
    engine::Object* other = rig.engine().instantiate("Prefabs/HUD");
    rig.step();
    EXPECT_EQ(HUD::_instance, hud);
    // Both HUDs are destroyed before the step, so the null check covers the point where no HUD is
    // left to hold the instance.
    rig.engine().destroy(*root);
    rig.engine().destroy(*other);
    rig.step();
    EXPECT_EQ(HUD::_instance, nullptr);
}

// The menus manager lives in another scene; the HUD offers itself so rewards reach its counter.
TEST_F(HUDTest, CoinsEarnedDuringPlayReachTheCounter) {
    ASSERT_TRUE(rig.menus);
    EXPECT_EQ(rig.menus->gameplayHud, hud);
    Utilities::AddCoins(30);
    EXPECT_EQ(hud->coinsTxt->text, "150");
}

TEST_F(HUDTest, PauseThenResume) {
    ASSERT_TRUE(rig.click(*root, "II"));
    EXPECT_EQ(rig.state(), S::PAUSED);
    // Time stops within the click itself, before a frame runs; the popup is looked up only after
    // the step that follows.
    EXPECT_EQ(rig.engine().time().timeScale(), 0.0f);
    rig.step();
    auto* popup = rig.find<PopupBase>();
    ASSERT_NE(popup, nullptr);

    ASSERT_TRUE(rig.click(popup->object(), "Resume"));
    rig.step();
    EXPECT_EQ(rig.engine().time().timeScale(), 1.0f);
    EXPECT_EQ(rig.state(), S::GAMEPLAY);
    EXPECT_EQ(rig.count<PopupBase>(), 0u);
    auto events = rig.ads.analytics.designEvents();
    auto pause = std::find(events.begin(), events.end(), "Gameplay:PauseTap");
    auto resume = std::find(events.begin(), events.end(), "Gameplay:Pause:ResumeTap");
    // Both events must be found before their positions are compared, since an end iterator would
    // make the order check meaningless.
    ASSERT_NE(pause, events.end());
    ASSERT_NE(resume, events.end());
    EXPECT_LT(pause, resume);
}

TEST_F(HUDTest, PauseThenHomeWithNoAdvertReady) {
    ASSERT_FALSE(rig.ads.manager->IsInterstitialAdReady());
    ASSERT_TRUE(rig.click(*root, "II"));
    rig.step();
    auto* popup = rig.find<PopupBase>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(rig.click(popup->object(), "Home"));
    // No step follows the click: without an advert, Home restores the time scale and enters
    // loading at once.
    EXPECT_FALSE(rig.ads.sim->isShowing());
    EXPECT_EQ(rig.engine().time().timeScale(), 1.0f);
    EXPECT_EQ(Utilities::nextSceneToLoadPath, "Scenes/MainMenu");
    EXPECT_EQ(rig.state(), S::LOADING);
    EXPECT_EQ(rig.design("Gameplay:Pause:HomeTap"), 1);
}

TEST_F(HUDTest, PauseThenRestartShowsAReadyAdvert) {
    rig.ads.manager->LoadInterstitial();
    // The advert becomes ready only after the simulated service has run for a while, so the test
    // waits here before it pauses.
    rig.ads.runUntil([&] { return rig.ads.manager->IsInterstitialAdReady(); });
    ASSERT_TRUE(rig.click(*root, "II"));
    rig.step();
    ASSERT_TRUE(rig.click(rig.find<PopupBase>()->object(), "Restart"));
    rig.step();
    EXPECT_TRUE(rig.ads.sim->isShowing());
    EXPECT_EQ(Utilities::nextSceneToLoadPath, "Scenes/MainGame");
    EXPECT_EQ(rig.state(), S::LOADING);
}

TEST_F(HUDTest, OtherButtonsOnlyClick) {
    for (const char* name : {"GetHint", "SkipLevel", "Nonsense"}) {
        hud->OnButtonClicked(name);
        EXPECT_EQ(rig.state(), S::GAMEPLAY) << name;
        EXPECT_EQ(rig.engine().time().timeScale(), 1.0f) << name;
    }
    hud->OnButtonClicked("IAP_Store");
    EXPECT_EQ(rig.state(), S::IAP_STORE);
}

TEST_F(HUDTest, DisabledHudStaysActiveButCannotBeSeenOrUsed) {
    hud->disableHUD();
    EXPECT_TRUE(root->activeInHierarchy());
    // Alpha 0 only hides the HUD. The other two flags stop input, so the click on the pause button
    // below fails and the state stays in gameplay.
    auto effect = engine::CanvasGroup::effectOn(*root);
    EXPECT_EQ(effect.alpha, 0.0f);
    EXPECT_FALSE(effect.interactable);
    EXPECT_FALSE(effect.blocksRaycasts);
    EXPECT_FALSE(rig.click(*root, "II"));
    EXPECT_EQ(rig.state(), S::GAMEPLAY);
    // The advert spinner keeps showing over a hidden HUD.
    hud->AdLoading->setActive(true);
    EXPECT_EQ(engine::CanvasGroup::effectOn(*hud->AdLoading).alpha, 1.0f);
}

}  // namespace
