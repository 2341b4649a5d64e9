/*
 * Registers the two columns of an effect row as fields.
 */
#include "game/audio/SoundData.h"

PH_STRUCT_DESCRIBE(SoundData) {
    b.field("clipName", &SoundData::clipName);
    b.field("clip", &SoundData::clip);
}
