#pragma once

#include <array>

#include "engine/core/Component.h"

// Writes a debug line for every hook of the consent and withdrawal popups while it is active.
class Demo : public engine::Component {
public:
    void onBecameActive() override;
    void onBecameInactive() override;

    void ShowWithdrawConsent();

    void OnConsentWithdrawPopupShow();
    void OnConsentWithdrawPopupClose();
    void OnConsentWithdrawAcceptClicked();
    void OnConsentWithdrawRejectClicked();
    void OnGDPRPopupShow();
    void OnGDPRPopupClose();
    void OnGDPRAcceptClicked();
    void OnGDPRPrivacyPolicyClicked();
    void OnGDPRTermsOfServiceClicked();

private:
    // Subscription ids, in the order onBecameActive makes them; 0 while unsubscribed.
    std::array<int, 9> subscriptions_{};
};
