/*
 * Schedules FireEvent on activation and cancels it on deactivation, so an object switched off
 * before the delay runs out fires nothing.
 */
#include "game/puzzle/EventOnEnable.h"

#include "engine/core/Registry.h"

PH_COMPONENT(EventOnEnable) {
    t.field("eventsOnEnable", &EventOnEnable::eventsOnEnable);
    t.field("delay", &EventOnEnable::delay);
    t.op("FireEvent", &EventOnEnable::FireEvent);
}

void EventOnEnable::onBecameActive() {
    invoke<&EventOnEnable::FireEvent>(delay);
}

void EventOnEnable::onBecameInactive() {
    cancelInvoke<&EventOnEnable::FireEvent>();
}

void EventOnEnable::FireEvent() {
    eventsOnEnable.invoke();
}
