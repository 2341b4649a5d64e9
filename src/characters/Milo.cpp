/*
 * Registers Milo as a component whose CanMove can be set from data.
 */
#include "characters/Milo.h"

#include "platform/Registry.h"

PH_COMPONENT(Milo) {
    t.field("CanMove", &Milo::CanMove);
}
