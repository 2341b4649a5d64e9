#pragma once

#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Plays a level's own clips on a given source, by index, once or looped.
class PlaySound : public engine::Component {
public:
    engine::Ref<engine::AudioSource> source;
    std::vector<engine::AudioClipRef> clips;

    void PlayClip(int index);
    void PlayloopClip(int index);
    // With sound off this leaves the loop alone: it is muted, not stopped.
    void StoploopClip();

private:
    const engine::AudioClipRef* clipAt(int index) const;
};
