#pragma once

#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"

// Cycles through its clips on the audio source of its own object, one per call.
class BirdAudioHandler : public engine::Component {
public:
    std::vector<engine::AudioClipRef> clips;

    // Ignores the sound switch, as ambient birds always have.
    void PlaySound();

private:
    int ind = 0;
};
