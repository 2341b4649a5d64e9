#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

// Where sound goes. The Audio system keeps the clock and decides when voices
// end; a backend only makes (or skips) the noise.
class AudioBackend {
public:
    using VoiceId = std::uint64_t;
    static constexpr VoiceId kNoVoice = 0;

    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;

    // Starts the clip from its beginning; kNoVoice when it could not.
    virtual VoiceId start(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void stop(VoiceId voice) = 0;
    // The clock says the voice has played to its end. A device that lags the
    // clock may let the last few milliseconds out instead of cutting them.
    virtual void finish(VoiceId voice) { stop(voice); }
    virtual void setPaused(VoiceId voice, bool paused) = 0;
    // 0..1, listener volume already applied.
    virtual void setVolume(VoiceId voice, float volume) = 0;
    // Once per frame after the voices were advanced.
    virtual void update() {}
};

}  // namespace engine
