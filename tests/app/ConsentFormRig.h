/*
 * Brings a simulated consent service to a chosen form by making its requests in order and polling
 * after each one. The clock is the rig's own and moves only in poll(), so tests never wait for
 * real time.
 */
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "services/SimulatedConsent.h"

// A simulated consent service (EEA, no latency, nothing remembered) that can put either form on
// screen.
struct ConsentFormRig {
    using FormKind = engine::SimulatedConsent::FormKind;

    ConsentFormRig() : consent(options()) {}

    static engine::SimulatedConsentOptions options() {
        engine::SimulatedConsentOptions o;
        o.updateLatencySeconds = 0;
        o.formLoadLatencySeconds = 0;
        return o;
    }
    void poll() {
        now += 0.1;
        consent.poll(now);
    }
    void showConsentForm() {
        consent.requestConsentInfoUpdate({}, nullptr);
        poll();
        consent.loadAndShowConsentFormIfRequired(nullptr);
        poll();
        // A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_EQ(consent.pendingForm(), FormKind::Consent);
    }
    void showPrivacyOptions() {
        showConsentForm();
        // The privacy form is reached through an answered consent form, so a Consent decision is
        // already recorded.
        consent.answerConsent();
        poll();
        consent.showPrivacyOptionsForm(nullptr);
        poll();
        ASSERT_EQ(consent.pendingForm(), FormKind::PrivacyOptions);
    }

    engine::SimulatedConsent consent;
    double now = 0;
};
