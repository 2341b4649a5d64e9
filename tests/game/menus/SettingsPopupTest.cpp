#include "game/menus/SettingsPopup.h"

#include <gtest/gtest.h>

#include "PopupFlowRig.h"
#include "engine/device/Application.h"
#include "engine/data/PreferenceStore.h"

using S = GameState;

namespace {

class SettingsPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.states->ChangeGameState(S::SETTINGS);
        rig.step();
        popup = rig.find<SettingsPopup>();
        ASSERT_NE(popup, nullptr);
    }
    PopupFlowRig rig;
    SettingsPopup* popup = nullptr;
};

TEST_F(SettingsPopupTest, SwitchesAreStoredAtOnceAndShownByTheirMarks) {
    struct Case {
        const char* button;
        const char* key;
        engine::Ref<engine::Object> SettingsPopup::*mark;
    };
    for (const Case& c : {Case{"sound", "Sound", &SettingsPopup::onSound},
                          Case{"music", "Music", &SettingsPopup::OnMusic}}) {
        SCOPED_TRACE(c.button);
        engine::Object* mark = (popup->*c.mark).get();
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(mark->activeSelf());
        popup->OnButtonClick(c.button);
        EXPECT_EQ(engine::PreferenceStore::current()->getInt(c.key, -1), 0);
        EXPECT_FALSE(mark->activeSelf());
        popup->OnButtonClick(c.button);
        EXPECT_EQ(engine::PreferenceStore::current()->getInt(c.key, -1), 1);
        EXPECT_TRUE(mark->activeSelf());
    }
}

TEST_F(SettingsPopupTest, ShowsTheBuildVersionEachTimeItBecomesActive) {
    ASSERT_TRUE(popup->buildVersion);
    EXPECT_EQ(popup->buildVersion->text, "Build version: 2.6");
    popup->buildVersion->text = "stale";
    popup->object().setActive(false);
    popup->object().setActive(true);
    EXPECT_EQ(popup->buildVersion->text, "Build version: 2.6");
    EXPECT_EQ(rig.design("MainMenu:Settings:Show"), 1);
}

TEST_F(SettingsPopupTest, CloseAndRateUs) {
    const bool headless = engine::Application::headless();
    engine::Application::setHeadless(true);  // log the address instead of opening it
    popup->OnButtonClick("rateus");
    engine::Application::setHeadless(headless);
    EXPECT_EQ(rig.design("MainMenu:Settings:RateUsTap"), 1);
    EXPECT_TRUE(rig.ads.hasLine("Open URL: " + Utilities::RateUsURL()));

    popup->OnButtonClick("withdrawConsent");  // no consent step in this run: logged only
    EXPECT_EQ(rig.design("MainMenu:Settings:WithdrawConsent"), 1);
    EXPECT_EQ(rig.state(), S::SETTINGS);

    ASSERT_TRUE(rig.click(popup->object(), "X"));
    rig.step();
    EXPECT_EQ(rig.design("MainMenu:Settings:Close"), 1);
    EXPECT_EQ(rig.state(), S::MAINMENU);
    EXPECT_EQ(rig.count<SettingsPopup>(), 0u);
}

}  // namespace
