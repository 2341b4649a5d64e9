/*
 * Forwards a component's requests to the engine that owns its object, passing itself along so that
 * routines and delayed calls are filed under their owner. Its own state is little more than flags.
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
    enabled_ = enabled;
    // The flag is stored first so the engine sees the new value; without an object it is merely
    // kept.
    if (object_) object_->engine().refreshComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return activeNow_ && !destroyed_;
}

RoutineHandle Component::startRoutine(Routine routine) {
    // activeNow_ is tested rather than enabled_: an enabled component may still be inactive. A
    // refused routine yields an empty handle.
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

void Component::addCall(const void* key, std::function<void()> call, float delaySeconds,
                        float intervalSeconds) {
    // The key identifies the method, letting one method's calls be cancelled or queried apart from
    // the rest.
    engine().delayedCalls().add(*this, key, std::move(call), delaySeconds, intervalSeconds);
}

void Component::cancelCall(const void* key) {
    engine().delayedCalls().cancel(*this, key);
}

void Component::cancelInvoke() {
    engine().delayedCalls().cancelAll(*this);
}

bool Component::callPending(const void* key) const {
    return engine().delayedCalls().pending(*this, key);
}

}  // namespace engine
