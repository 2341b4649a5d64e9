/*
 * Keeps a record for each voice instead of playing it: start adds one under a fresh id, setPaused
 * and setVolume edit it, and stop erases it; unknown ids are ignored.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

AudioBackend::VoiceId SilentAudioBackend::start(const AudioClip& clip, bool loop, float volume) {
    VoiceId id = next_++;
    voices_[id] = Voice{clip.path(), loop, volume, false};
    // Counts starts over the whole run, so stop does not lower it.
    ++started_;
    return id;
}

void SilentAudioBackend::stop(VoiceId voice) {
    voices_.erase(voice);
}

void SilentAudioBackend::setPaused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void SilentAudioBackend::setVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

const SilentAudioBackend::Voice* SilentAudioBackend::voice(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace engine
