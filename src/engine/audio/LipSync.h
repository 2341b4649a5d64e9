#pragma once

#include "engine/audio/AudioClipRef.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

// Speaks a clip and moves a mouth with it: while the clip plays, mouthOpen()
// follows its loudness, smoothed so the jaw does not flutter. Whoever draws
// the speaker's face reads mouthOpen().
class LipSync : public Component {
public:
    // The source to speak through; empty means the AudioSource on this object,
    // one being added if there is none.
    Ref<AudioSource> source;
    AudioClipRef clip;
    // Loudness to openness: speech seldom reaches a full-scale reading.
    float gain = 3;
    // Loudness below this reads as a closed mouth (breath, room noise).
    float threshold = 0.02f;
    // How quickly the mouth follows, per second.
    float response = 20;

    void setClip(AudioClipRef next) { clip = std::move(next); }
    // Starts the clip from its beginning, once.
    void Play();
    void Stop();
    // True while our clip is sounding on the source.
    bool isPlaying() const;
    // 0 closed .. 1 wide open.
    float mouthOpen() const { return mouth_; }

    void onFrame() override;
    void onBecameInactive() override;

private:
    AudioSource* speaker();
    float targetOpenness() const;

    float mouth_ = 0;
};

}  // namespace engine
