#pragma once

#include "core/GeneralItemname.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Registry.h"

// A prop a character can show, a child of the character.
struct Items {
    GeneralItemname name = GeneralItemname::Beehive;
    engine::Ref<engine::Object> obj;
};

PH_STRUCT_DECLARE(Items);
