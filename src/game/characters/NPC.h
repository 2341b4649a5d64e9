#pragma once

#include "game/characters/NPCtype.h"
#include "engine/core/Component.h"

// A non-player character such as the gorilla. Only its kind lives here so
// far; its release, its walk and its reactions arrive with the legacy levels.
class NPC : public engine::Component {
public:
    NPCtype npc = NPCtype::Gorilla;
};
