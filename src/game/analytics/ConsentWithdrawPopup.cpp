/*
 * Runs the withdrawal question: it announces its appearance, the button pressed and its closing
 * through static hooks. Both buttons end in ClosePopup, which destroys the object.
 */
#include "game/analytics/ConsentWithdrawPopup.h"

#include "game/analytics/GDPRHandler.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

void ConsentWithdrawPopup::onFirstFrame() {
    onConsentWithdrawPopupShowEvent.notify();
}

void ConsentWithdrawPopup::YesBtnClicked() {
    onConsentWithdrawAcceptPressedEvent.notify();
    if (GDPRHandler::Instance) GDPRHandler::Instance->ShowGDPRPopup();
    // Runs even without a GDPRHandler instance: the status is still set to 0 and the popup still
    // closes, only the consent popup isn't shown.
    GDPRHandler::SetGDPRStatus(0);
    ClosePopup();
}

void ConsentWithdrawPopup::NoBtnClicked() {
    onConsentWithdrawRejectPressedEvent.notify();
    ClosePopup();
}

void ConsentWithdrawPopup::ClosePopup() {
    // Destruction waits for the end of the frame; a second tap meanwhile closes nothing more.
    if (closed_) return;
    closed_ = true;
    onConsentWithdrawPopupClosedEvent.notify();
    engine().destroy(object());
}

PH_COMPONENT(ConsentWithdrawPopup) {
    t.op("YesBtnClicked", &ConsentWithdrawPopup::YesBtnClicked);
    t.op("NoBtnClicked", &ConsentWithdrawPopup::NoBtnClicked);
    t.op("ClosePopup", &ConsentWithdrawPopup::ClosePopup);
}
