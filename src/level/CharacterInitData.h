#pragma once

#include "core/Characters.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Registry.h"

// Where a permanent character stands when a level starts. The start point is
// an object of the template: its local position and world rotation are used.
struct CharacterInitData {
    Characters character = Characters::NONE;
    engine::Ref<engine::Object> startPoint;
};

PH_STRUCT_DECLARE(CharacterInitData);
