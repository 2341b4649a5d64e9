/*
 * Drives the consent step from the first request to the revealed splash. Activation subscribes to
 * the consent result and raises the loading screen, the first frame asks the manager for consent,
 * and the result is saved, passed to ConsentGate and followed by the splash items. Withdrawal goes
 * through the same manager, then saves the answer again and drops the loading screen. A duplicate
 * instance skips both the subscription and the request, so one handler owns the gate.
 */
#include "game/analytics/GDPRHandler.h"

#include "game/analytics/ConsentGate.h"
#include "game/analytics/UMPConsentManager.h"
#include "game/core/PreferenceHandler.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/data/Settings.h"
#include "engine/services/ConsentService.h"
#include "engine/services/Services.h"

namespace {

constexpr float kWithdrawLoadingSeconds = 4.0f;

}  // namespace

GDPRHandler::GDPRHandler() {
    if (const auto* settings = engine::Settings::current()) {
        TermsOfServiceUrl = settings->termsOfServiceUrl();
        PrivacyPolicyUrl = settings->privacyPolicyUrl();
    }
}

void GDPRHandler::onCreated() {
    duplicate_ = !claimInstance(*this, SingletonScope::Run, SingletonDuplicate::Destroy);
    // Claimed before any first frame, so the services that wait for consent know to wait.
    if (!duplicate_) ConsentGate::asking();
}

void GDPRHandler::onBecameActive() {
    if (duplicate_) return;
    // Reactivation must not subscribe twice, or one result would be handled twice. The callback
    // holds a Ref and tests it, because the result may come after the handler is gone.
    if (!consentSubscription_) {
        engine::Ref<GDPRHandler> self(this);
        consentSubscription_ = UMPConsentManager::consentCallback.subscribe([self](int i) {
            if (self) self->GetConsent(i);
        });
    }
    setLoadingScreen(true);
}

void GDPRHandler::onBecameInactive() {
    consentSubscription_.reset();
}

void GDPRHandler::onFirstFrame() {
    if (duplicate_) return;
    if (umpManager) umpManager->GetConsent();
}

void GDPRHandler::onDestroyed() {
    // A duplicate being destroyed must leave the gate alone; it still belongs to the surviving
    // instance.
    if (Instance != this) return;
    releaseInstance(*this);
    // The handler lives for the whole run: its end is the run's.
    ConsentGate::reset();
}

void GDPRHandler::GetConsent(int i) {
    RecordConsentAnswer();
    // 0 is an error: the run goes on without adverts.
    const engine::ConsentService* service = engine::Services::consent();
    // Adverts need all three: i = 1 with a service that allows requests settles true, while i = 0
    // settles false even if the service would allow them. The gate is settled in either case, and
    // the splash then follows.
    ConsentGate::settle(i != 0 && service && service->canRequestAds());
    ConsentBtn();
}

void GDPRHandler::RecordConsentAnswer() {
    const engine::ConsentService* service = engine::Services::consent();
    if (!service) return;
    switch (service->consentStatus()) {
        case engine::ConsentStatus::Obtained:
            // "Obtained" only says the player answered; the answer is the consent itself.
            SetGDPRStatus(service->personalDataConsent() ? 1 : 0);
            PreferenceHandler::SetConsentStepDone();
            break;
        case engine::ConsentStatus::NotRequired:
            // With no consent required the step is finished, but the saved GDPR value stays as it
            // was.
            PreferenceHandler::SetConsentStepDone();
            break;
        case engine::ConsentStatus::Unknown:
        case engine::ConsentStatus::Required:
            // There is no answer to save, so both the decision and the step keep whatever was
            // stored before.
            break;
    }
}

void GDPRHandler::ConsentBtn() {
    setLoadingScreen(false);
    ShowSplashItems();
}

void GDPRHandler::ShowSplashItems() {
    for (auto& item : splashItems)
        if (item) item->setActive(true);
    // Emptying the list makes later calls do nothing, so items hidden since then are not shown
    // again.
    splashItems.clear();
}

void GDPRHandler::ShowConsentWithdrawPopup() {
    WithdrawConsent();
}

void GDPRHandler::WithdrawConsent() {
    setLoadingScreen(true);
    // If the service never answers, the loading screen still goes.
    invoke<&GDPRHandler::DisableLoadingWithDelay>(kWithdrawLoadingSeconds);
    if (!umpManager) return;
    engine::Ref<GDPRHandler> self(this);
    umpManager->WihtdrawConsent([self](int i) {
        if (self) self->LoadingScreenDisable(i);
    });
}

// The value passed in is ignored; the answer is read from the service's own state, as after the
// first request.
void GDPRHandler::LoadingScreenDisable(int) {
    RecordConsentAnswer();
    setLoadingScreen(false);
}

void GDPRHandler::DisableLoadingWithDelay() {
    setLoadingScreen(false);
}

void GDPRHandler::ShowGDPRPopup() {
    engine().instantiate("Popups/GDPR_Popup");
}

bool GDPRHandler::CheckGDPRStatus() {
    return PreferenceHandler::CheckGDPRStatus();
}

bool GDPRHandler::IsConsentStepDone() {
    return PreferenceHandler::IsConsentStepDone();
}

void GDPRHandler::SetGDPRStatus(int val) {
    PreferenceHandler::SetGDPRStatus(val);
}

void GDPRHandler::setLoadingScreen(bool active) {
    // The loading screen is reached through the manager, so without a manager or a screen this
    // does nothing.
    if (!umpManager) return;
    if (engine::Object* screen = umpManager->loadingScreen.get()) screen->setActive(active);
}

// Scene data refers to these quoted names, such as "splashItems" on the consent instance, so
// renaming one means changing that data too.
PH_COMPONENT(GDPRHandler) {
    t.field("splashItems", &GDPRHandler::splashItems);
    t.field("umpManager", &GDPRHandler::umpManager);
    t.op("GetConsent", &GDPRHandler::GetConsent);
    t.op("ConsentBtn", &GDPRHandler::ConsentBtn);
    t.op("ShowSplashItems", &GDPRHandler::ShowSplashItems);
    t.op("ShowConsentWithdrawPopup", &GDPRHandler::ShowConsentWithdrawPopup);
    t.op("WithdrawConsent", &GDPRHandler::WithdrawConsent);
    t.op("LoadingScreenDisable", &GDPRHandler::LoadingScreenDisable);
    t.op("DisableLoadingWithDelay", &GDPRHandler::DisableLoadingWithDelay);
    t.op("ShowGDPRPopup", &GDPRHandler::ShowGDPRPopup);
}
