/*
 * A collision triggers the character's action only when the other object has the configured tag
 * and also carries a Character; the rest comes from FallingObject.
 */
#include "game/puzzle/Fridge.h"

#include "engine/core/Registry.h"
#include "game/characters/Character.h"

PH_COMPONENT(Fridge) {
    t.inherit<FallingObject>();
    t.field("charTag", &Fridge::charTag);
}

void Fridge::onCollisionEntered3D(const engine::Contact& contact) {
    if (!contact.other || contact.other->tag() != charTag) return;
    if (auto* character = contact.other->getComponent<Character>()) character->action(true);
}
