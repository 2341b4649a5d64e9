#pragma once

#include <optional>

#include "engine/util/Multicast.h"

// When the run may start the services that collect data for advertising and tracking (the ads
// service, the social and app-analytics starters): only once the consent step has settled with
// "can request ads". A run whose scenes carry no consent step goes by what the consent service
// remembers of the last run. Main thread only.
class ConsentGate {
public:
    enum class Step { NotStarted, Asking, Settled };

    ConsentGate() = delete;

    // The consent step of this run has begun.
    static void asking();
    // Its result; only the first one of the run settles the gate.
    static void settle(bool canRequestAds);
    // The player's answer may have changed: an answer, a withdrawal, new privacy options.
    static void answerChanged();

    // True: start now; false: not this run; empty: not yet known.
    static std::optional<bool> mayStart();
    static Step step();

    // Raised once, when the gate settles, with whether the services may start.
    static inline engine::Multicast<bool> OnSettled;
    static inline engine::Multicast<> OnAnswerChanged;

    // A new run: nothing asked yet.
    static void reset();

private:
    static inline Step step_ = Step::NotStarted;
    static inline bool canRequestAds_ = false;
};
