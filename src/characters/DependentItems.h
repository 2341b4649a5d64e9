#pragma once

#include "core/Characters.h"
#include "core/GeneralItemname.h"
#include "platform/Registry.h"

// Show or hide one character's prop, after a delay from the level's start.
struct DependentItems {
    Characters name = Characters::NONE;
    GeneralItemname item = GeneralItemname::Beehive;
    bool ShouldActive = false;
    float delay = 0;
};

PH_STRUCT_DECLARE(DependentItems);
