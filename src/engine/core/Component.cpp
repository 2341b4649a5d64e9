/*
 * Forwards a component's requests to the engine that its object belongs to: routines go to the
 * routine runner, named delayed calls to the delayed call list, and both are filed under this
 * component. The engine is reached through object_, so most calls need a component that is already
 * attached.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "engine/core/Object.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}

Engine& Component::engine() const {
    return object_->engine();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // The flag changes before the engine is told, so that the refresh sees the new value. An
    // unattached component just keeps the flag.
    enabled_ = enabled;
    if (object_) object_->engine().refreshComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return activeNow_ && !destroyed_;
}

RoutineHandle Component::startRoutine(Routine routine) {
    // An inactive component gets an empty handle and a warning, and the routine is dropped.
    if (!object_ || !activeNow_) {
        Log::warning("routine not started: " + (object_ ? object_->path() : std::string("?")) +
                     " is inactive");
        return {};
    }
    return engine().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
    if (object_) engine().routines().stop(handle);
}

void Component::stopAllRoutines() {
    if (object_) engine().routines().stopAllFor(*this);
}

void Component::invoke(std::string_view operation, float delaySeconds) {
    // Interval 0 stands for a single call; invokeRepeating passes its own.
    engine().delayedCalls().add(*this, operation, delaySeconds, 0);
}

void Component::invokeRepeating(std::string_view operation, float delaySeconds,
                                float intervalSeconds) {
    engine().delayedCalls().add(*this, operation, delaySeconds, intervalSeconds);
}

void Component::cancelInvoke(std::string_view operation) {
    engine().delayedCalls().cancel(*this, operation);
}

void Component::cancelInvoke() {
    engine().delayedCalls().cancelAll(*this);
}

bool Component::isInvoking(std::string_view operation) const {
    return engine().delayedCalls().pending(*this, operation);
}

}  // namespace engine
