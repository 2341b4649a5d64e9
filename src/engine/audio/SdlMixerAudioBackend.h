#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

struct MixerLibrary;

// Sound through SDL2_mixer: every voice, music included, is a chunk on a
// mixer channel. The mixer is process-wide, so one of these is open at a time.
class SdlMixerAudioBackend : public AudioBackend {
public:
    SdlMixerAudioBackend() = default;
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    // Opens the audio device; false (and error, also logged) when there is none.
    bool open(std::string* error = nullptr, int frequency = 44100, int chunkSize = 1024);
    void close();
    bool isOpen() const { return open_; }
    int channelCount() const { return static_cast<int>(channelVoice_.size()); }

    std::string_view name() const override { return "sdl-mixer"; }
    VoiceId start(const AudioClip& clip, bool loop, float volume) override;
    void stop(VoiceId voice) override;
    void finish(VoiceId voice) override;
    void setPaused(VoiceId voice, bool paused) override;
    void setVolume(VoiceId voice, float volume) override;

    // Voices the clock still counts (one that finished may still be draining).
    std::size_t voiceCount() const { return voiceChannel_.size(); }

private:
    Mix_Chunk* chunkFor(const AudioClip& clip);
    int channelOf(VoiceId voice) const;

    const MixerLibrary* mix_ = nullptr;  // set by open
    bool open_ = false;
    bool initedSubsystem_ = false;
    // Clips are held so their address cannot be reused by another while a chunk is cached.
    std::map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, Mix_Chunk*>> chunks_;
    std::vector<Mix_Chunk*> loose_;
    std::vector<VoiceId> channelVoice_;
    std::map<VoiceId, int> voiceChannel_;
    std::map<VoiceId, bool> looping_;
    VoiceId next_ = 1;
};

}  // namespace engine
