#pragma once

#include "game/core/GeneralItemname.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

// A prop a character can show, a child of the character.
struct Items {
    GeneralItemname name = GeneralItemname::Beehive;
    engine::Ref<engine::Object> obj;
};

PH_STRUCT_DECLARE(Items);
