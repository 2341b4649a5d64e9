/*
 * Registers the picture and tint so they can be set from data.
 */
#include "game/puzzle/HouseBGData.h"

PH_STRUCT_DESCRIBE(HouseBGData) {
    b.field("img", &HouseBGData::img);
    b.field("color", &HouseBGData::color);
}
