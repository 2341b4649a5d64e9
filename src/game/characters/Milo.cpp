#include "game/characters/Milo.h"

#include "engine/core/Registry.h"

PH_COMPONENT(Milo) {
    t.field("CanMove", &Milo::CanMove);
}
