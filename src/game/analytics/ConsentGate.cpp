/*
 * Holds the run's consent state, moving from NotStarted through Asking to Settled, and tells
 * subscribers once when it settles. Callers ask mayStart first and subscribe to OnSettled only
 * when it has no answer yet.
 */
#include "game/analytics/ConsentGate.h"

#include "engine/services/ConsentService.h"
#include "engine/services/Services.h"
#include "engine/util/Log.h"

void ConsentGate::asking() {
    // Moves on from NotStarted only, so a late call can't reopen a settled gate.
    if (step_ == Step::NotStarted) step_ = Step::Asking;
}

void ConsentGate::settle(bool canRequestAds) {
    if (step_ == Step::Settled) return;
    // Step and answer are both stored before the notification, so a subscriber calling mayStart
    // already gets the final result.
    step_ = Step::Settled;
    canRequestAds_ = canRequestAds;
    if (!canRequestAds)
        engine::Log::warning(
            "GT >> consent step ended without \"can request ads\": no adverts or tracking this run");
    OnSettled.notify(canRequestAds);
}

void ConsentGate::answerChanged() {
    OnAnswerChanged.notify();
}

std::optional<bool> ConsentGate::mayStart() {
    switch (step_) {
        case Step::Settled:
            return canRequestAds_;
        case Step::Asking:
            return std::nullopt;
        case Step::NotStarted:
            break;
    }
    const engine::ConsentService* consent = engine::Services::consent();
    // Nothing on this platform asks for consent.
    if (!consent) return true;
    // The answer the service kept from the last run; else wait for a consent step.
    if (consent->canRequestAds()) return true;
    return std::nullopt;
}

ConsentGate::Step ConsentGate::step() {
    return step_;
}

void ConsentGate::reset() {
    step_ = Step::NotStarted;
    canRequestAds_ = false;
    OnSettled.clear();
    OnAnswerChanged.clear();
}
