/*
 * Either kind of trigger entry by an object tagged "lava" destroys this component's own object.
 */
#include "game/puzzle/LavaDetect.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

PH_COMPONENT(LavaDetect) {}

void LavaDetect::onTriggerEntered3D(const engine::Contact& contact) {
    entered(contact.other);
}

void LavaDetect::onTriggerEntered2D(const engine::Contact& contact) {
    entered(contact.other);
}

void LavaDetect::entered(const engine::Object* other) {
    // Several particles can arrive before the object is gone; the pending check keeps destroy from
    // being requested again.
    if (other && other->compareTag("lava") && !object().destroyPending())
        engine().destroy(object());
}
