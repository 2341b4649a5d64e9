#include "game/analytics/GDPRHandler.h"

#include "game/analytics/UMPConsentManager.h"
#include "game/core/PreferenceHandler.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/data/Settings.h"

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
}

void GDPRHandler::onBecameActive() {
    if (duplicate_) return;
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
    releaseInstance(*this);
}

void GDPRHandler::GetConsent(int i) {
    // A settled answer (not required, or obtained) is the player's consent on
    // record; without it the back key would stay off for good.
    if (i == static_cast<int>(engine::ConsentStatus::NotRequired) ||
        i == static_cast<int>(engine::ConsentStatus::Obtained))
        SetGDPRStatus(1);
    ConsentBtn();
}

void GDPRHandler::ConsentBtn() {
    setLoadingScreen(false);
    ShowSplashItems();
}

void GDPRHandler::ShowSplashItems() {
    for (auto& item : splashItems)
        if (item) item->setActive(true);
    splashItems.clear();
}

void GDPRHandler::ShowConsentWithdrawPopup() {
    WithdrawConsent();
}

void GDPRHandler::WithdrawConsent() {
    setLoadingScreen(true);
    // If the service never answers, the loading screen still goes.
    invoke("DisableLoadingWithDelay", kWithdrawLoadingSeconds);
    if (!umpManager) return;
    engine::Ref<GDPRHandler> self(this);
    umpManager->WihtdrawConsent([self](int i) {
        if (self) self->LoadingScreenDisable(i);
    });
}

void GDPRHandler::LoadingScreenDisable(int) {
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

void GDPRHandler::SetGDPRStatus(int val) {
    PreferenceHandler::SetGDPRStatus(val);
}

void GDPRHandler::setLoadingScreen(bool active) {
    if (!umpManager) return;
    if (engine::Object* screen = umpManager->loadingScreen.get()) screen->setActive(active);
}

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
