/*
 * Landing on the floor marks any character as grounded, and for the gorilla it first switches on
 * the dust object if one is set.
 */
#include "game/puzzle/Floor.h"

#include "engine/core/Registry.h"
#include "game/characters/Character.h"
#include "game/characters/NPC.h"

PH_COMPONENT(Floor) {
    t.field("onGroundPaticle", &Floor::onGroundPaticle);
}

void Floor::onCollisionEntered3D(const engine::Contact& contact) {
    if (!contact.other) return;
    auto* character = contact.other->getComponent<Character>();
    if (!character) return;
    // Null for a character without an NPC component, which skips the dust but is still grounded.
    const auto* npc = contact.other->getComponent<NPC>();
    if (onGroundPaticle && npc && npc->npc == NPCtype::Gorilla) onGroundPaticle->setActive(true);
    character->isCharacterOnground = true;
}
