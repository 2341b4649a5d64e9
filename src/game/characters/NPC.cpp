#include "game/characters/NPC.h"

#include "engine/core/Registry.h"

PH_COMPONENT(NPC) {
    t.field("npc", &NPC::npc);
}
