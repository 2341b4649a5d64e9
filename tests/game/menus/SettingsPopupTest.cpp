/*
 * Opens the settings popup by entering its state and checks what its buttons store, show, log and
 * change. Most presses go to OnButtonClick by name, while closing uses the real button labelled X.
 * The headless flag and the consent service are shared by the whole process and outlive the
 * fixture, so the tests that change them put them back.
 */
#include "game/menus/SettingsPopup.h"

#include <gtest/gtest.h>

#include "PopupFlowRig.h"
#include "engine/device/Application.h"
#include "engine/data/PreferenceStore.h"
#include "engine/services/Services.h"
#include "services/SimulatedConsent.h"

#include <memory>
#include <optional>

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
    // Owned by the engine and valid only while the popup is open, so it must not be used once the
    // popup has closed.
    SettingsPopup* popup = nullptr;
};

TEST_F(SettingsPopupTest, SwitchesAreStoredAtOnceAndShownByTheirMarks) {
    struct Case {
        const char* button;
        const char* key;
        // A pointer to a member, so one loop can check a different mark of the same popup for each
        // row.
        engine::Ref<engine::Object> SettingsPopup::*mark;
    };
    for (const Case& c : {Case{"sound", "Sound", &SettingsPopup::onSound},
                          Case{"music", "Music", &SettingsPopup::OnMusic}}) {
        SCOPED_TRACE(c.button);
        engine::Object* mark = (popup->*c.mark).get();
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(mark->activeSelf());
        popup->OnButtonClick(c.button);
        // The fallback of -1 tells a key that was never written from a stored 0. No step runs
        // between press and check, so both the store and the mark have to change within the call.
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
    // Replaced so that the old text cannot pass for a fresh one. Switching off and on happens
    // without a step, so the text must be rewritten by the activation itself.
    popup->buildVersion->text = "stale";
    popup->object().setActive(false);
    popup->object().setActive(true);
    EXPECT_EQ(popup->buildVersion->text, "Build version: 2.6");
    // Still one after the second activation: the event belongs to the opening, not to each time
    // the popup becomes active.
    EXPECT_EQ(rig.design("MainMenu:Settings:Show"), 1);
}

TEST_F(SettingsPopupTest, CloseAndRateUs) {
    const bool headless = engine::Application::headless();
    engine::Application::setHeadless(true);  // log the address instead of opening it
    popup->OnButtonClick("rateus");
    // Put back right after the press, so nothing later in the test runs under the changed flag.
    engine::Application::setHeadless(headless);
    EXPECT_EQ(rig.design("MainMenu:Settings:RateUsTap"), 1);
    EXPECT_TRUE(rig.ads.hasLine("Open URL: " + Utilities::RateUsURL()));

    popup->OnButtonClick("withdrawConsent");  // no consent step in this run: logged only
    EXPECT_EQ(rig.design("MainMenu:Settings:WithdrawConsent"), 1);
    EXPECT_EQ(rig.state(), S::SETTINGS);

    // The step lets the close take effect before the popups are counted.
    ASSERT_TRUE(rig.click(popup->object(), "X"));
    rig.step();
    EXPECT_EQ(rig.design("MainMenu:Settings:Close"), 1);
    EXPECT_EQ(rig.state(), S::MAINMENU);
    EXPECT_EQ(rig.count<SettingsPopup>(), 0u);
}

// "Withdraw consent" opens the privacy options form; where the consent service has none for
// this player the button is not offered at all.
TEST_F(SettingsPopupTest, TheWithdrawButtonIsOfferedOnlyWithPrivacyOptions) {
    using Region = engine::SimulatedConsentOptions::Region;
    struct Case {
        const char* name;
        std::optional<Region> region;  // empty: no consent service
        bool answered;
        bool offered;
    };
    const Case cases[] = {{"no consent service", std::nullopt, false, false},
                          {"outside the EEA", Region::Other, false, false},
                          {"EEA, not yet answered", Region::EEA, false, false},
                          {"EEA, answered", Region::EEA, true, true}};
    ASSERT_TRUE(popup->withdrawConsentButton);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<engine::SimulatedConsent> consent;
        // Without a region the pointer stays null, and passing it on below stands for having no
        // consent service.
        if (c.region) {
            engine::SimulatedConsentOptions o;
            o.region = *c.region;
            consent = std::make_unique<engine::SimulatedConsent>(o);
            // The order matters: the information is updated first, then the form is loaded and
            // shown, and only then can it be answered. A poll follows each request to move the
            // simulation on.
            consent->requestConsentInfoUpdate({}, nullptr);
            consent->poll(1);
            if (c.answered) {
                consent->loadAndShowConsentFormIfRequired(nullptr);
                consent->poll(2);
                ASSERT_TRUE(consent->answerConsent());
                consent->poll(3);
            }
        }
        engine::Services::setConsent(consent.get());
        // Called by hand because the popup was already open when the service was exchanged.
        popup->UpdateUI();
        EXPECT_EQ(popup->withdrawConsentButton->activeSelf(), c.offered);
        // The service is destroyed at the end of this pass, so it is unregistered first; otherwise
        // Services would keep a dangling pointer.
        engine::Services::setConsent(nullptr);
    }
}

}  // namespace
