#pragma once

#include "game/audio/SoundClipName.h"
#include "engine/audio/AudioClipRef.h"
#include "engine/core/Registry.h"

// One row of the sound manager's effect table.
struct SoundData {
    SoundClipName clipName = SoundClipName::BUTTON_CLICK;
    engine::AudioClipRef clip;
};

PH_STRUCT_DECLARE(SoundData);
