/*
 * Declares a popup whose events are static, so listeners can subscribe before a popup exists and
 * hear from whichever one is shown. Only the closed flag belongs to the single popup.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/util/Multicast.h"

// The game's own consent popup: accept, or read the privacy policy and the terms first.
class GDPRPopup : public engine::Component {
public:
    using OnGDPRPopupShow = engine::Multicast<>;
    using OnGDPRAcceptClicked = engine::Multicast<>;
    using OnGDPRPrivacyPolicyClicked = engine::Multicast<>;
    using OnGDPRTermsOfServiceClicked = engine::Multicast<>;
    using OnGDPRPopupClosed = engine::Multicast<>;

    static inline OnGDPRPopupShow onGDPRPopupShowEvent;
    static inline OnGDPRAcceptClicked onGDPRAcceptClickedEvent;
    static inline OnGDPRPrivacyPolicyClicked onGDPRPrivacyPolicyClickedEvent;
    static inline OnGDPRTermsOfServiceClicked onGDPRTermsOfServiceClickedEvent;
    static inline OnGDPRPopupClosed onGDPRPopupClosedEvent;

    void onFirstFrame() override;

    void AcceptBtnClicked();
    void PrivacyBtnClicked();
    void TermsBtnClicked();
    void ClosePopup();

private:
    // Set by the first ClosePopup and not cleared again, so one popup raises its closed event
    // once.
    bool closed_ = false;
};
