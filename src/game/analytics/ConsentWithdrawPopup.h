/*
 * Declares the popup that confirms a consent withdrawal, with its button handlers and hooks.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/util/Multicast.h"

// Asks whether the player really withdraws consent; yes brings the consent popup back.
class ConsentWithdrawPopup : public engine::Component {
public:
    using OnConsentWithdrawPopupShow = engine::Multicast<>;
    using OnConsentWithdrawAcceptPressed = engine::Multicast<>;
    using OnConsentWithdrawRejectPressed = engine::Multicast<>;
    using OnConsentWithdrawPopupClosed = engine::Multicast<>;

    // The hooks are static, so listeners can subscribe before a popup exists and stay subscribed
    // across popups. They must remove themselves when they go away.
    static inline OnConsentWithdrawPopupShow onConsentWithdrawPopupShowEvent;
    static inline OnConsentWithdrawAcceptPressed onConsentWithdrawAcceptPressedEvent;
    static inline OnConsentWithdrawRejectPressed onConsentWithdrawRejectPressedEvent;
    static inline OnConsentWithdrawPopupClosed onConsentWithdrawPopupClosedEvent;

    void onFirstFrame() override;

    void YesBtnClicked();
    void NoBtnClicked();
    void ClosePopup();

private:
    // Set by the first ClosePopup, so the closed hook fires once per popup.
    bool closed_ = false;
};
