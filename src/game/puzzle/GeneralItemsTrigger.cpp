/*
 * Turns an item entering the volume into a delayed event. The 3D and 2D contact callbacks both
 * hand the other object to entered(), which schedules FireEvent() to invoke the list.
 */
#include "game/puzzle/GeneralItemsTrigger.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/core/AuthoringRules.h"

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
    // The null test must come first, since the layer is read through the pointer. An object on
    // another layer schedules nothing.
    if (other && other->layer() == kItemsLayer) invoke<&GeneralItemsTrigger::FireEvent>(delay);
}

void GeneralItemsTrigger::FireEvent() {
    eventsOnEnable.invoke();
}

void GeneralItemsTrigger::checkAuthoring(engine::AuthoringCheck& check) const {
    if (!AuthoringRules::hasTriggerCollider(object()))
        check.error("the volume needs a trigger collider on its object, or no item ever enters it");
}
