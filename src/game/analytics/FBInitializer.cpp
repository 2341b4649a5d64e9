/*
 * Brings up the social service once consent allows it and reports app activations. On creation it
 * asks ConsentGate: yes starts at once, no ends there, and no answer yet leaves a subscription
 * that waits for the gate. Later resumes report an activation or retry the start.
 */
#include "game/analytics/FBInitializer.h"

#include <optional>

#include "game/analytics/ConsentGate.h"
#include "game/analytics/GAHandler.h"
#include "game/analytics/GameEventIds.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/services/Services.h"
#include "engine/services/SocialService.h"

void FBInitializer::Log(const std::string& log, bool isGALog) {
    if (isGALog) GAHandler::LogDesignEvent(log);
}

void FBInitializer::onCreated() {
    engine().markSurviveSceneLoads(object());
    // Tests whether there is an answer, not what it is. A definite "no" also returns here, without
    // subscribing.
    if (std::optional<bool> allowed = ConsentGate::mayStart()) {
        if (*allowed) start();
        return;
    }
    engine::Ref<FBInitializer> self(this);
    consentGateSubscription_ = ConsentGate::OnSettled.subscribe([self](bool allowed) {
        if (!self) return;
        self->consentGateSubscription_.reset();
        if (allowed) self->start();
    });
}

void FBInitializer::start() {
    // Recorded before the service is looked up, so a resume can still start a service that is
    // missing now.
    consentAllows_ = true;
    engine::SocialService* social = engine::Services::social();
    if (!social) return;
    if (social->isInitialized())
        activate();
    else
        initialise();
}

void FBInitializer::onApplicationPause(bool paused) {
    if (paused || !consentAllows_) return;
    engine::SocialService* social = engine::Services::social();
    if (!social) return;
    // If the service never came up, the first resume only sets once and the second calls
    // initialise.
    if (social->isInitialized()) {
        activate();
    } else if (once) {
        initialise();
    } else {
        once = true;
    }
}

void FBInitializer::initialise() {
    engine::Ref<FBInitializer> self(this);
    engine::Services::social()->initialise([self] {
        if (!self) return;
        self->Log(GameEventIds::FacebookInitialized, true);
        // A completed start counts as an activation as well, so both events are logged in this
        // order.
        self->activate();
    });
}

void FBInitializer::activate() {
    Log(GameEventIds::FacebookActivateApp, true);
    if (engine::SocialService* social = engine::Services::social()) social->activateApp();
}

PH_COMPONENT(FBInitializer) {
    t.field("once", &FBInitializer::once);
}
