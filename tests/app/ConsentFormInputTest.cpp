/*
 * Presses the consent form's buttons as a player would and checks what reaches the simulated
 * consent service. The rig raises a form, tap() turns a button into a screen point on the current
 * page, and the tests read back the input's state and the service's decision. The page and the
 * switch belong to the input's state, while the pending form and the decision belong to the
 * service. A form must be up before tap(), which otherwise fails the test.
 */
#include "app/ConsentFormInput.h"

#include <gtest/gtest.h>

#include "ConsentFormRig.h"

using engine::ConsentFormOverlay;
using engine::ConsentFormState;
using engine::SimulatedConsent;
using Hit = ConsentFormOverlay::Hit;
using Page = ConsentFormState::Page;
using Answer = SimulatedConsent::Decision::Answer;

namespace {

const engine::Vec2 kScreen{1080, 1920};

class ConsentFormInputTest : public ::testing::Test {
protected:
    // A press in the middle of that button of the page on screen.
    bool tap(Hit button) {
        // EXPECT with an early return stands in for ASSERT here, because ASSERT only works in
        // functions returning void.
        auto s = input.state();
        EXPECT_TRUE(s);
        if (!s) return false;
        engine::UiRect r = ConsentFormOverlay::buttonRect(*s, button, kScreen);
        EXPECT_GT(r.width(), 0) << "no such button on this page";
        return input.press(kScreen, r.center());
    }
    // With no form up this gives the page of a default state instead of reading an empty optional.
    Page page() { return input.state().value_or(ConsentFormState{}).page; }

    ConsentFormRig rig;
    // Declared after rig because it is built from rig.consent, and so destroyed before it.
    ConsentFormInput input{rig.consent, "Prank House"};
};

TEST_F(ConsentFormInputTest, TappingAButtonOfTheConsentFormAnswersIt) {
    struct Case {
        Hit button;
        Answer answer;
        bool personalised;
    };
    const Case cases[] = {{Hit::consent, Answer::Consent, true},
                          {Hit::doNotConsent, Answer::DoNotConsent, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ConsentFormOverlay::label({}, c.button));
        // Both cases share one fixture, so the first answer is cleared before the form is asked
        // for again.
        rig.consent.reset();
        rig.showConsentForm();
        EXPECT_EQ(page(), Page::consent);
        EXPECT_EQ(input.state()->appName, "Prank House");
        EXPECT_TRUE(tap(c.button));
        EXPECT_FALSE(rig.consent.pendingForm());
        EXPECT_FALSE(input.state());
        EXPECT_EQ(rig.consent.decision(), (SimulatedConsent::Decision{c.answer, c.personalised}));
    }
}

TEST_F(ConsentFormInputTest, ManageOptionsIsAPageOfItsOwnWithASwitch) {
    rig.showConsentForm();
    EXPECT_TRUE(tap(Hit::manage));
    EXPECT_EQ(page(), Page::manageOptions);
    EXPECT_TRUE(tap(Hit::back));
    EXPECT_EQ(page(), Page::consent);
    EXPECT_TRUE(tap(Hit::manage));
    // Opt-in: nothing is switched on before the player chooses.
    EXPECT_FALSE(input.state()->personalisedAds);
    EXPECT_TRUE(tap(Hit::personalisedSwitch));
    EXPECT_TRUE(input.state()->personalisedAds);
    // The switch changes only the input's state; the service gets the choice at confirm.
    EXPECT_EQ(rig.consent.pendingForm(), ConsentFormRig::FormKind::Consent);  // not yet answered
    EXPECT_TRUE(tap(Hit::confirm));
    EXPECT_EQ(rig.consent.decision(), (SimulatedConsent::Decision{Answer::Manage, true}));

    // The next form starts on its first page with the switch off again.
    rig.consent.showPrivacyOptionsForm(nullptr);
    rig.poll();
    EXPECT_EQ(page(), Page::privacyOptions);
    EXPECT_FALSE(input.state()->personalisedAds);
    EXPECT_TRUE(tap(Hit::manage));
    EXPECT_TRUE(tap(Hit::confirm));
    EXPECT_EQ(rig.consent.decision(), (SimulatedConsent::Decision{Answer::Manage, false}));
}

TEST_F(ConsentFormInputTest, PrivacyOptionsCanBeLeftUnchanged) {
    rig.showPrivacyOptions();
    EXPECT_EQ(page(), Page::privacyOptions);
    EXPECT_TRUE(tap(Hit::close));
    EXPECT_FALSE(rig.consent.pendingForm());
    // The rig consented on the way to this form, so closing it must leave that answer standing.
    EXPECT_EQ(rig.consent.decision()->answer, Answer::Consent);
}

TEST_F(ConsentFormInputTest, TheFormTakesEveryPressButOnlyButtonsAnswer) {
    EXPECT_FALSE(input.press(kScreen, {540, 960}));  // no form: the game's press
    rig.showConsentForm();
    // Neither point lies on a button: the press is still taken, but the form stays pending.
    for (engine::Vec2 p : {engine::Vec2{5, 5}, engine::Vec2{540, 1500}})
        EXPECT_TRUE(input.press(kScreen, p));
    EXPECT_EQ(rig.consent.pendingForm(), ConsentFormRig::FormKind::Consent);
    // A button of another page does nothing here.
    EXPECT_FALSE(input.choose(Hit::close));
    // Unlike press(), choose() returns false when the page does not offer the button.
    EXPECT_FALSE(input.choose(Hit::confirm));
    EXPECT_EQ(rig.consent.pendingForm(), ConsentFormRig::FormKind::Consent);
}

}  // namespace
