/*
 * Connects the hooks of the two consent popups to handlers that write a log line. A single table
 * pairs hook and handler, and subscription slot i belongs to table row i. Becoming active fills
 * the empty slots and becoming inactive removes the subscriptions and zeroes the slots, so the
 * component can be switched on and off repeatedly.
 */
#include "game/analytics/Demo.h"

#include <iterator>
#include <utility>

#include "game/analytics/ConsentWithdrawPopup.h"
#include "game/analytics/GDPRHandler.h"
#include "game/analytics/GDPRPopup.h"
#include "engine/util/Log.h"
#include "engine/util/Multicast.h"
#include "engine/core/Registry.h"

namespace {

using Hook = engine::Multicast<>;
using Handler = void (Demo::*)();

// Each popup hook with the handler that logs it.
const std::pair<Hook*, Handler> kHooks[] = {
    {&ConsentWithdrawPopup::onConsentWithdrawPopupShowEvent, &Demo::OnConsentWithdrawPopupShow},
    {&ConsentWithdrawPopup::onConsentWithdrawPopupClosedEvent, &Demo::OnConsentWithdrawPopupClose},
    {&ConsentWithdrawPopup::onConsentWithdrawAcceptPressedEvent,
     &Demo::OnConsentWithdrawAcceptClicked},
    {&ConsentWithdrawPopup::onConsentWithdrawRejectPressedEvent,
     &Demo::OnConsentWithdrawRejectClicked},
    {&GDPRPopup::onGDPRPopupShowEvent, &Demo::OnGDPRPopupShow},
    {&GDPRPopup::onGDPRPopupClosedEvent, &Demo::OnGDPRPopupClose},
    {&GDPRPopup::onGDPRAcceptClickedEvent, &Demo::OnGDPRAcceptClicked},
    {&GDPRPopup::onGDPRPrivacyPolicyClickedEvent, &Demo::OnGDPRPrivacyPolicyClicked},
    {&GDPRPopup::onGDPRTermsOfServiceClickedEvent, &Demo::OnGDPRTermsOfServiceClicked},
};
// Both loops run over the 9 slots and index this table with the same number. A shorter table would
// be read past its end, and rows beyond the ninth would never be subscribed.
static_assert(std::size(kHooks) == 9, "one subscription slot per hook");

}  // namespace

void Demo::onBecameActive() {
    for (std::size_t i = 0; i < subscriptions_.size(); ++i) {
        // A non-zero id means this hook is already connected, so a repeated activation does not
        // log every event twice.
        if (subscriptions_[i] != 0) continue;
        Handler handler = kHooks[i].second;
        // The callback holds a Ref and tests it before the call, because the static hooks can
        // outlive this component.
        engine::Ref<Demo> self(this);
        subscriptions_[i] = kHooks[i].first->add([self, handler] {
            if (self) (self.get()->*handler)();
        });
    }
}

void Demo::onBecameInactive() {
    for (std::size_t i = 0; i < subscriptions_.size(); ++i) {
        if (subscriptions_[i] != 0) kHooks[i].first->remove(subscriptions_[i]);
        // Clearing the slot lets the next activation subscribe again; a stale id would make it
        // skip this hook.
        subscriptions_[i] = 0;
    }
}

void Demo::ShowWithdrawConsent() {
    // Does nothing while no GDPRHandler exists.
    if (GDPRHandler::Instance) GDPRHandler::Instance->WithdrawConsent();
}

void Demo::OnConsentWithdrawPopupShow() {
    engine::Log::info("<color=green>Consent Withdraw Popup Show</color>");
}

void Demo::OnConsentWithdrawPopupClose() {
    engine::Log::info("<color=red>Consent Withdraw Popup Close</color>");
}

void Demo::OnConsentWithdrawAcceptClicked() {
    engine::Log::info("Consent Withdraw Accept Clicked.");
}

void Demo::OnConsentWithdrawRejectClicked() {
    engine::Log::info("Consent Withdraw Reject Clicked.");
}

void Demo::OnGDPRPopupShow() {
    engine::Log::info("<color=green>GDPR Popup Show</color>");
}

void Demo::OnGDPRPopupClose() {
    engine::Log::info("<color=red>GDPR Popup Close</color>");
}

void Demo::OnGDPRAcceptClicked() {
    engine::Log::info("GDPR Accept Clicked.");
}

void Demo::OnGDPRPrivacyPolicyClicked() {
    engine::Log::info("GDPR Privacy Policy Clicked.");
}

void Demo::OnGDPRTermsOfServiceClicked() {
    engine::Log::info("GDPR Terms of Service Clicked.");
}

PH_COMPONENT(Demo) {
    t.op("ShowWithdrawConsent", &Demo::ShowWithdrawConsent);
}
