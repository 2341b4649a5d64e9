#pragma once

#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Headless runs: plays nothing but keeps what would be sounding, so runs and
// tests can see which voices are live, at what volume.
class SilentAudioBackend : public AudioBackend {
public:
    struct Voice {
        std::string clip;
        bool loop = false;
        float volume = 1;
        bool paused = false;
    };

    std::string_view name() const override { return "silent"; }
    VoiceId start(const AudioClip& clip, bool loop, float volume) override;
    void stop(VoiceId voice) override;
    void setPaused(VoiceId voice, bool paused) override;
    void setVolume(VoiceId voice, float volume) override;

    std::size_t voiceCount() const { return voices_.size(); }
    // Null once the voice has stopped.
    const Voice* voice(VoiceId id) const;
    const std::map<VoiceId, Voice>& voices() const { return voices_; }
    std::size_t startedCount() const { return started_; }

private:
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    std::size_t started_ = 0;
};

}  // namespace engine
