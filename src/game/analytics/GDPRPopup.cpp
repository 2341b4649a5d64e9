/*
 * Turns the popup's buttons into a saved choice, an opened page or a close, and announces each
 * through a static event. Accepting and opening pages reach the splash step through
 * GDPRHandler::Instance, which may be null; the event is still raised then.
 */
#include "game/analytics/GDPRPopup.h"

#include "game/analytics/GDPRHandler.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/device/WebOpener.h"

void GDPRPopup::onFirstFrame() {
    onGDPRPopupShowEvent.notify();
}

void GDPRPopup::AcceptBtnClicked() {
    // The choice is stored before the event goes out, so a listener can already read it.
    GDPRHandler::SetGDPRStatus(1);
    if (GDPRHandler::Instance) GDPRHandler::Instance->ShowSplashItems();
    onGDPRAcceptClickedEvent.notify();
    ClosePopup();
}

void GDPRPopup::PrivacyBtnClicked() {
    if (GDPRHandler::Instance) engine::WebOpener::open(GDPRHandler::Instance->PrivacyPolicyUrl);
    onGDPRPrivacyPolicyClickedEvent.notify();
}

void GDPRPopup::TermsBtnClicked() {
    if (GDPRHandler::Instance) engine::WebOpener::open(GDPRHandler::Instance->TermsOfServiceUrl);
    onGDPRTermsOfServiceClickedEvent.notify();
}

void GDPRPopup::ClosePopup() {
    // Destruction waits for the end of the frame; a second tap meanwhile closes nothing more.
    if (closed_) return;
    // Set before notifying, so a listener that calls ClosePopup again returns at once.
    closed_ = true;
    onGDPRPopupClosedEvent.notify();
    engine().destroy(object());
}

PH_COMPONENT(GDPRPopup) {
    t.op("AcceptBtnClicked", &GDPRPopup::AcceptBtnClicked);
    t.op("PrivacyBtnClicked", &GDPRPopup::PrivacyBtnClicked);
    t.op("TermsBtnClicked", &GDPRPopup::TermsBtnClicked);
    t.op("ClosePopup", &GDPRPopup::ClosePopup);
}
