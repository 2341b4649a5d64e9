/*
 * Registers NPC as a component whose kind is read from data.
 */
#include "characters/NPC.h"

#include "platform/Registry.h"

PH_COMPONENT(NPC) {
    t.field("npc", &NPC::npc);
}
