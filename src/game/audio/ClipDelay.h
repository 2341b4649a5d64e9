#pragma once

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Registry.h"

// A line and a pause in seconds.
struct ClipDelay {
    engine::AudioClipRef clip;
    float delay = 0;
};

PH_STRUCT_DECLARE(ClipDelay);
