/*
 * Checks that the demo component logs one line for each consent popup hook while its object is
 * active and unsubscribes when it is deactivated, and that its withdraw method reaches the consent
 * handler. The hooks are static and outlive any one object, so the first test empties them before
 * it creates the component, and then raises them by hand.
 */
#include "game/analytics/Demo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsentPopupRig.h"

namespace {

using DemoTest = ConsentPopupRig;

TEST_F(DemoTest, LogsEveryPopupHookWhileActiveAndNothingOnceInactive) {
    struct Case {
        engine::Multicast<>* hook;
        const char* line;
    };
    const Case cases[] = {
        {&ConsentWithdrawPopup::onConsentWithdrawPopupShowEvent,
         "<color=green>Consent Withdraw Popup Show</color>"},
        {&ConsentWithdrawPopup::onConsentWithdrawPopupClosedEvent,
         "<color=red>Consent Withdraw Popup Close</color>"},
        {&ConsentWithdrawPopup::onConsentWithdrawAcceptPressedEvent,
         "Consent Withdraw Accept Clicked."},
        {&ConsentWithdrawPopup::onConsentWithdrawRejectPressedEvent,
         "Consent Withdraw Reject Clicked."},
        {&GDPRPopup::onGDPRPopupShowEvent, "<color=green>GDPR Popup Show</color>"},
        {&GDPRPopup::onGDPRPopupClosedEvent, "<color=red>GDPR Popup Close</color>"},
        {&GDPRPopup::onGDPRAcceptClickedEvent, "GDPR Accept Clicked."},
        {&GDPRPopup::onGDPRPrivacyPolicyClickedEvent, "GDPR Privacy Policy Clicked."},
        {&GDPRPopup::onGDPRTermsOfServiceClickedEvent, "GDPR Terms of Service Clicked."},
    };
    // Only the demo's own handlers, not the rig's recorders.
    for (const Case& c : cases) c.hook->clear();
    engine::Object& object = game->createObject("Demo");
    object.addComponent<Demo>();
    // Activating twice must not subscribe twice.
    object.setActive(false);
    object.setActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        log.clear();
        c.hook->notify();
        // Comparing the whole log catches both mistakes: a double subscription would give two
        // entries, and a handler on the wrong hook another text.
        EXPECT_EQ(log, std::vector<std::string>{c.line});
    }

    object.setActive(false);
    log.clear();
    for (const Case& c : cases) {
        // An empty hook proves that the handler was removed, not merely that it stayed silent.
        EXPECT_TRUE(c.hook->empty()) << c.line;
        c.hook->notify();
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(DemoTest, ShowWithdrawConsentStartsTheWithdrawal) {
    engine::Object& object = game->createObject("Demo");
    // No frame is run after this call, so the delayed call checked below must already be scheduled
    // when it returns.
    object.addComponent<Demo>()->ShowWithdrawConsent();
    // No consent service: nothing to revoke, and the wrapper says so.
    EXPECT_TRUE(handler->isInvoking<&GDPRHandler::DisableLoadingWithDelay>());
}

}  // namespace
