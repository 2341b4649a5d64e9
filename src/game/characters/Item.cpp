/*
 * Describes the ID by which a collected item is matched.
 */
#include "game/characters/Item.h"

#include "engine/core/Registry.h"

PH_COMPONENT(Item) {
    t.field("objID", &Item::objID);
}
