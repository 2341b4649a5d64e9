/*
 * Registers the character and start point fields under their data names.
 */
#include "game/level/CharacterInitData.h"

PH_STRUCT_DESCRIBE(CharacterInitData) {
    b.field("character", &CharacterInitData::character);
    b.field("startPoint", &CharacterInitData::startPoint);
}
