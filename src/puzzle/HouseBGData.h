#pragma once

#include "platform/Color.h"
#include "platform/Registry.h"
#include "platform/SpriteArt.h"

// One house background: the picture and the colour it is tinted with.
struct HouseBGData {
    engine::SpriteArt img;
    engine::Color color{1, 1, 1, 1};
};

PH_STRUCT_DECLARE(HouseBGData);
