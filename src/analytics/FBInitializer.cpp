/*
 * Starts the social service and reports the app's activation to it, both on creation and when the
 * app comes back from a pause. A service that is already initialised is activated directly;
 * otherwise activation waits for the initialise callback. Without a social service nothing is
 * started.
 */
#include "analytics/FBInitializer.h"

#include "analytics/GAHandler.h"
#include "analytics/GameEventIds.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Registry.h"
#include "platform/Services.h"
#include "platform/SocialService.h"

void FBInitializer::Log(const std::string& log, bool isGALog) {
    if (isGALog) GAHandler::LogDesignEvent(log);
}

void FBInitializer::onCreated() {
    engine().markSurviveSceneLoads(object());
    engine::SocialService* social = engine::Services::social();
    if (!social) return;
    if (social->isInitialized())
        activate();
    else
        initialise();
}

void FBInitializer::onApplicationPause(bool paused) {
    if (paused) return;
    engine::SocialService* social = engine::Services::social();
    if (!social) return;
    if (social->isInitialized()) {
        activate();
    } else if (once) {
        initialise();
    } else {
        // The first resume that finds the service uninitialised just sets the flag; a later one
        // calls initialise again.
        once = true;
    }
}

void FBInitializer::initialise() {
    // The callback may run after this component is gone, so it holds a Ref and tests it before
    // use.
    engine::Ref<FBInitializer> self(this);
    engine::Services::social()->initialise([self] {
        if (!self) return;
        self->Log(GameEventIds::FacebookInitialized, true);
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
