/*
 * Looks a prop up by walking the list in order; a matching entry with an unset obj ends the search
 * with null.
 */
#include "game/characters/CharacterItems.h"

#include "engine/core/Registry.h"

PH_COMPONENT(CharacterItems) {
    t.field("items", &CharacterItems::items);
}

engine::Object* CharacterItems::GetGameObectWithName(GeneralItemname item) const {
    for (const Items& entry : items)
        if (entry.name == item) return entry.obj.get();
    return nullptr;
}
