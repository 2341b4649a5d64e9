#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

// Layers the game's rules read: the characters' world and the falling props.
namespace AuthoringRules {
constexpr int kCharactersLayer = 11;

// A volume reacts only to contacts with a trigger collider on its own object.
inline bool hasTriggerCollider(const engine::Object& o) {
    for (const engine::Collider* c : o.getComponents<engine::Collider>())
        if (c->isTrigger) return true;
    return false;
}
}  // namespace AuthoringRules
