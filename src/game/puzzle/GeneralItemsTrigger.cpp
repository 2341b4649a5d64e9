#include "game/puzzle/GeneralItemsTrigger.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

PH_COMPONENT(GeneralItemsTrigger) {
    t.field("eventsOnEnable", &GeneralItemsTrigger::eventsOnEnable);
    t.field("delay", &GeneralItemsTrigger::delay);
    t.op("FireEvent", &GeneralItemsTrigger::FireEvent);
}

void GeneralItemsTrigger::onTriggerEntered3D(const engine::Contact& contact) {
    entered(contact.other);
}

void GeneralItemsTrigger::onTriggerEntered2D(const engine::Contact& contact) {
    entered(contact.other);
}

void GeneralItemsTrigger::entered(const engine::Object* other) {
    if (other && other->layer() == kItemsLayer) invoke("FireEvent", delay);
}

void GeneralItemsTrigger::FireEvent() {
    eventsOnEnable.invoke();
}
