/*
 * Switches on app-analytics collection after two conditions hold in turn: ConsentGate allows it
 * and the service reports its dependencies as available. If the gate has no answer on the first
 * frame, a subscription carries the start over until it settles.
 */
#include "game/analytics/FirebaseHandler.h"

#include <optional>

#include "game/analytics/ConsentGate.h"
#include "engine/services/AppAnalyticsService.h"
#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/services/Services.h"

// Accepts the text and discards it.
void FirebaseHandler::Log(const std::string& /*log*/) {}

void FirebaseHandler::onFirstFrame() {
    engine().markSurviveSceneLoads(object());
    if (std::optional<bool> allowed = ConsentGate::mayStart()) {
        if (*allowed) start();
        // Reached for yes and no alike; only an unknown answer goes on to subscribe.
        return;
    }
    engine::Ref<FirebaseHandler> self(this);
    consentGateSubscription_ = ConsentGate::OnSettled.subscribe([self](bool allowed) {
        if (!self) return;
        self->consentGateSubscription_.reset();
        if (allowed) self->start();
    });
}

void FirebaseHandler::start() {
    engine::AppAnalyticsService* appAnalytics = engine::Services::appAnalytics();
    if (!appAnalytics) return;
    engine::Ref<FirebaseHandler> self(this);
    // The result arrives through a callback, so the component is held by Ref and checked again
    // before anything else is done.
    appAnalytics->checkDependencies([self](engine::AppAnalyticsService::DependencyStatus status) {
        if (!self) return;
        using Status = engine::AppAnalyticsService::DependencyStatus;
        // Any other status is logged by name and leaves collection untouched, with no retry from
        // here.
        if (status != Status::Available) {
            engine::Log::error(std::string("Could not resolve all Firebase dependencies: ") +
                               engine::AppAnalyticsService::dependencyStatusName(status));
            return;
        }
        // The service may have been swapped out while the check ran.
        if (engine::AppAnalyticsService* current = engine::Services::appAnalytics())
            current->setAnalyticsCollectionEnabled(true);
    });
}

PH_COMPONENT(FirebaseHandler) {}
