/*
 * Plays one main voice and a list of one-shots through the backend of the engine's Audio system.
 * Each voice pairs a clip with a backend id; a set clip marks it as live, and stopVoice() resets
 * it. Both kinds start in startVoice() and share paused_, so pausing, resuming and stopping act on
 * all of them. Playback positions are not advanced here.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace engine {

PH_COMPONENT(AudioSource) {
    t.field("clip", &AudioSource::clip);
    t.field("loop", &AudioSource::loop);
    t.field("mute", &AudioSource::mute);
    t.field("volume", &AudioSource::volume);
    t.field("playOnEnable", &AudioSource::playOnEnable);
    // The name scene authors know from other tools.
    t.field("playOnAwake", &AudioSource::playOnEnable);
    t.op("Play", &AudioSource::Play);
    t.op("Stop", &AudioSource::Stop);
    t.op("Pause", &AudioSource::Pause);
    t.op("UnPause", &AudioSource::UnPause);
    // The cast picks the one-argument overload, so a call through this op plays at scale 1.
    t.op("PlayOneShot",
         static_cast<void (AudioSource::*)(const std::string&)>(&AudioSource::PlayOneShot));
}

Audio* AudioSource::audio() const {
    return Audio::of(engine());
}

// Volume is clamped before scaling, so a scale above 1 can lift a quiet source, but the product
// still ends at 1: volume 0.5, scale 1.5 and listener 0.8 give 0.6. With no Audio system the
// listener counts as 1.
float AudioSource::effectiveVolume(float volumeScale) const {
    if (mute) return 0;
    float listener = 1;
    if (Audio* a = audio()) listener = a->listenerMuted() ? 0 : a->listenerVolume();
    return std::clamp(std::clamp(volume, 0.0f, 1.0f) * volumeScale * listener, 0.0f, 1.0f);
}

// Overwrites voice without stopping it, so a live voice must go through stopVoice() first or its
// backend id is lost. On false the voice is untouched.
bool AudioSource::startVoice(Voice& voice, const std::string& clipPath, bool looping,
                             float volumeScale) {
    if (clipPath.empty()) return false;
    if (!isActiveAndEnabled()) {
        Log::warning("AudioSource on '" + object().path() + "' is inactive; '" + clipPath +
                     "' not played");
        return false;
    }
    Audio* a = audio();
    if (!a) {
        Log::error("AudioSource on '" + object().path() + "': no Audio system; '" + clipPath +
                   "' not played");
        return false;
    }
    auto c = a->clips().get(clipPath);
    if (!c) return false;
    voice = Voice{};
    voice.clip = std::move(c);
    voice.volumeScale = volumeScale;
    voice.startedFrame = engine().time().frameCount();
    float vol = effectiveVolume(voice.volumeScale);
    voice.id = a->backend().start(*voice.clip, looping, vol);
    voice.backendLoops = looping;
    voice.appliedVolume = vol;
    // A one-shot may be started while the source or the whole system is paused; it must wait with
    // the others.
    if (a->paused() || paused_) a->backend().setPaused(voice.id, true);
    a->track(*this);
    return true;
}

void AudioSource::stopVoice(Voice& voice) {
    if (voice.id != AudioBackend::kNoVoice)
        if (Audio* a = audio()) a->backend().stop(voice.id);
    voice = Voice{};
}

// Unpausing first also resumes paused one-shots. The old voice is stopped before the new clip is
// looked up, so a clip that cannot start leaves silence.
void AudioSource::Play() {
    UnPause();
    stopVoice(main_);
    startVoice(main_, clip, loop, 1.0f);
}

void AudioSource::Stop() {
    stopVoice(main_);
    for (auto& v : oneShots_) stopVoice(v);
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    // With nothing live the flag stays clear; otherwise a later one-shot would start paused.
    if (paused_ || (!main_.clip && oneShots_.empty())) return;
    paused_ = true;
    if (Audio* a = audio()) {
        if (main_.clip) a->backend().setPaused(main_.id, true);
        for (auto& v : oneShots_) a->backend().setPaused(v.id, true);
    }
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    Audio* a = audio();
    // A pause of the whole system outranks this one: the source's flag is cleared, but its voices
    // stay paused in the backend.
    if (!a || a->paused()) return;
    if (main_.clip) a->backend().setPaused(main_.id, false);
    for (auto& v : oneShots_) a->backend().setPaused(v.id, false);
}

void AudioSource::PlayOneShot(const std::string& clipPath) {
    PlayOneShot(clipPath, 1.0f);
}

void AudioSource::PlayOneShot(const std::string& clipPath, float volumeScale) {
    Voice v;
    if (!startVoice(v, clipPath, false, std::max(0.0f, volumeScale))) return;
    oneShots_.push_back(std::move(v));
}

bool AudioSource::isPlaying() const {
    return !paused_ && (main_.clip || !oneShots_.empty());
}

void AudioSource::onBecameActive() {
    if (playOnEnable) Play();
}

void AudioSource::onBecameInactive() {
    Stop();
}

void AudioSource::onDestroyed() {
    Stop();
}

}  // namespace engine
