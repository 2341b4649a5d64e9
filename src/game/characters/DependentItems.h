#pragma once

#include "game/core/Characters.h"
#include "game/core/GeneralItemname.h"
#include "engine/core/Registry.h"

// Show or hide one character's prop, after a delay from the level's start.
struct DependentItems {
    Characters name = Characters::NONE;
    GeneralItemname item = GeneralItemname::Beehive;
    bool ShouldActive = false;
    float delay = 0;
};

PH_STRUCT_DECLARE(DependentItems);
