#pragma once

#include "audio/SoundClipName.h"
#include "platform/AudioClipRef.h"
#include "platform/Registry.h"

// One row of the sound manager's effect table.
struct SoundData {
    SoundClipName clipName = SoundClipName::BUTTON_CLICK;
    engine::AudioClipRef clip;
};

PH_STRUCT_DECLARE(SoundData);
