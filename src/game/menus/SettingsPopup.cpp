/*
 * Draws its switches from the stored preferences and routes button presses by an event string. A
 * switch press writes the preference first, then redraws from it and has SoundsManager bring the
 * audio in line, so the popup and the sound both follow the stored value. Consent withdrawal asks
 * the consent service twice: when its button is drawn and again when it is pressed.
 */
#include "game/menus/SettingsPopup.h"

#include "game/analytics/GAHandler.h"
#include "game/analytics/GDPRHandler.h"
#include "game/audio/SoundsManager.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"
#include "game/menus/ButtonClick.h"
#include "engine/ui/Image.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "engine/device/WebOpener.h"
#include "engine/services/ConsentService.h"
#include "engine/services/Services.h"

PH_COMPONENT(SettingsPopup) {
    t.inherit<PopupBase>();
    t.field("onSound", &SettingsPopup::onSound);
    t.field("OnMusic", &SettingsPopup::OnMusic);
    t.field("musicImage", &SettingsPopup::musicImage);
    t.field("soundImage", &SettingsPopup::soundImage);
    t.field("buildVersion", &SettingsPopup::buildVersion);
    t.field("withdrawConsentButton", &SettingsPopup::withdrawConsentButton);
    t.op("OnButtonClick", &SettingsPopup::OnButtonClick);
    t.op("SetBuildVersion", &SettingsPopup::SetBuildVersion);
}

void SettingsPopup::onBecameActive() {
    SetBuildVersion();
}

void SettingsPopup::onFirstFrame() {
    UpdateUI();
    GAHandler::LogDesignEvent("MainMenu:Settings:Show");
}

void SettingsPopup::SetBuildVersion() {
    if (buildVersion) buildVersion->text = kBuildVersionText;
}

void SettingsPopup::UpdateUI() {
    if (onSound) onSound->setActive(PreferenceHandler::IsSoundOn());
    // A button that would open nothing is not offered.
    if (withdrawConsentButton) withdrawConsentButton->setActive(PrivacyOptionsAvailable());
    if (OnMusic) OnMusic->setActive(PreferenceHandler::IsMusicOn());
}

// All three must hold: a service exists, it reports privacy options as required, and an answer has
// been obtained. Required with no answer yet gives false, as there is no earlier choice to change.
bool SettingsPopup::PrivacyOptionsAvailable() {
    const engine::ConsentService* consent = engine::Services::consent();
    return consent &&
           consent->privacyOptionsRequirementStatus() ==
               engine::PrivacyOptionsRequirementStatus::Required &&
           consent->consentStatus() == engine::ConsentStatus::Obtained;
}

void SettingsPopup::OnButtonClick(const std::string& btnEvent) {
    ButtonClick::play();
    // The outer test lets both switches share the redraw and the audio update; the inner one picks
    // the preference to flip. With sound on, "sound" stores off and UpdateUI then hides onSound.
    if (btnEvent == "sound" || btnEvent == "music") {
        if (btnEvent == "sound")
            PreferenceHandler::setIsSoundOn(!PreferenceHandler::IsSoundOn());
        else
            PreferenceHandler::setIsMusicOn(!PreferenceHandler::IsMusicOn());
        UpdateUI();
        if (SoundsManager::Instance) SoundsManager::Instance->CheckSoundMusicStatus();
    } else if (btnEvent == "rateus") {
        GAHandler::LogDesignEvent("MainMenu:Settings:RateUsTap");
        engine::WebOpener::open(Utilities::RateUsURL());
    } else if (btnEvent == "close") {
        GAHandler::LogDesignEvent("MainMenu:Settings:Close");
        OnBackButtonPressed();
    } else if (btnEvent == "withdrawConsent") {
        GAHandler::LogDesignEvent("MainMenu:Settings:WithdrawConsent");
        // Tested again because the consent status can change between the last UpdateUI and the
        // press.
        if (GDPRHandler::Instance && PrivacyOptionsAvailable())
            GDPRHandler::Instance->ShowConsentWithdrawPopup();
    }
}
