#pragma once

#include "game/core/Characters.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

// Where a permanent character stands when a level starts. The start point is
// an object of the template: its local position and world rotation are used.
struct CharacterInitData {
    Characters character = Characters::NONE;
    engine::Ref<engine::Object> startPoint;
};

PH_STRUCT_DECLARE(CharacterInitData);
