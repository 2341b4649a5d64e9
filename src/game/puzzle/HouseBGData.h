#pragma once

#include "engine/math/Color.h"
#include "engine/core/Registry.h"
#include "engine/draw/SpriteArt.h"

// One house background: the picture and the colour it is tinted with.
struct HouseBGData {
    engine::SpriteArt img;
    engine::Color color{1, 1, 1, 1};
};

PH_STRUCT_DECLARE(HouseBGData);
