#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class Audio;

// Plays clips from a scene object: one main voice (Play, loop, pause) and any
// number of overlapping one-shots. Needs an Audio system on its engine.
class AudioSource : public Component {
public:
    // Game path of the main clip, "Audio/Click".
    std::string clip;
    bool loop = false;
    bool mute = false;
    float volume = 1;
    // Plays the main clip each time the source becomes active.
    bool playOnEnable = false;

    // Restarts the main clip from its beginning.
    void Play();
    // Stops the main clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const std::string& clipPath);
    void PlayOneShot(const std::string& clipPath, float volumeScale);

    // True while the main clip or a one-shot is sounding (not while paused).
    bool isPlaying() const;
    bool isPaused() const { return paused_ && main_.clip; }
    // Seconds into the main clip.
    double time() const { return main_.clip ? main_.position : 0.0; }
    // The main clip now playing or paused, for lip-sync and meters.
    std::shared_ptr<const AudioClip> playingClip() const { return main_.clip; }
    int playingOneShots() const { return static_cast<int>(oneShots_.size()); }
    // What the backend is given: volume, mute and the listener applied.
    float effectiveVolume(float volumeScale = 1) const;

    void onBecameActive() override;
    void onBecameInactive() override;
    void onDestroyed() override;

private:
    friend class Audio;
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0;
        float volumeScale = 1;
        AudioBackend::VoiceId id = AudioBackend::kNoVoice;
        bool backendLoops = false;
        // A voice started in a frame before the clock moved on is not advanced
        // in that frame: its time counts from the frame it started in.
        std::uint64_t startedFrame = 0;
        float appliedVolume = -1;
    };

    Audio* audio() const;
    bool startVoice(Voice& voice, const std::string& clipPath, bool looping, float volumeScale);
    void stopVoice(Voice& voice);

    Voice main_;
    bool paused_ = false;
    std::vector<Voice> oneShots_;
    bool tracked_ = false;
};

}  // namespace engine
