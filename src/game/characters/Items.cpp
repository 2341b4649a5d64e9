/*
 * Describes one entry pairing a prop's name with its object.
 */
#include "game/characters/Items.h"

PH_STRUCT_DESCRIBE(Items) {
    b.field("name", &Items::name);
    b.field("obj", &Items::obj);
}
