#pragma once

#include "characters/NPCtype.h"
#include "platform/Component.h"

// A non-player character such as the gorilla. Only its kind lives here so
// far; its release, its walk and its reactions arrive with the legacy levels.
class NPC : public engine::Component {
public:
    NPCtype npc = NPCtype::Gorilla;
};
