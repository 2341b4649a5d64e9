/*
 * Describes one prop-toggle entry field by field, under the same names as its members.
 */
#include "game/characters/DependentItems.h"

PH_STRUCT_DESCRIBE(DependentItems) {
    b.field("name", &DependentItems::name);
    b.field("item", &DependentItems::item);
    b.field("ShouldActive", &DependentItems::ShouldActive);
    b.field("delay", &DependentItems::delay);
}
