/*
 * Turns an index into a clip and plays it on the assigned source, either as a one-shot or as the
 * source's looping clip. The switch and the source are checked before the lookup, so a bad index
 * is logged only when a sound would have been played.
 */
#include "game/audio/PlaySound.h"

#include <string>

#include "game/core/PreferenceHandler.h"
#include "engine/util/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

PH_COMPONENT(PlaySound) {
    t.field("source", &PlaySound::source);
    t.field("clips", &PlaySound::clips);
    t.op("PlayClip", &PlaySound::PlayClip);
    t.op("PlayloopClip", &PlaySound::PlayloopClip);
    t.op("StoploopClip", &PlaySound::StoploopClip);
}

const engine::AudioClipRef* PlaySound::clipAt(int index) const {
    if (index >= 0 && static_cast<std::size_t>(index) < clips.size())
        return &clips[static_cast<std::size_t>(index)];
    engine::Log::warning("PlaySound on '" + object().path() + "': no clip at index " +
                         std::to_string(index));
    // Callers take null as "play nothing"; the warning has been given already.
    return nullptr;
}

void PlaySound::PlayClip(int index) {
    if (!PreferenceHandler::IsSoundOn() || !source) return;
    if (const engine::AudioClipRef* c = clipAt(index)) source->PlayOneShot(c->path());
}

void PlaySound::PlayloopClip(int index) {
    if (!PreferenceHandler::IsSoundOn() || !source) return;
    const engine::AudioClipRef* c = clipAt(index);
    if (!c) return;
    // The source holds one clip, so a second loop replaces the first.
    source->loop = true;
    source->clip = c->path();
    source->Play();
}

void PlaySound::StoploopClip() {
    if (!PreferenceHandler::IsSoundOn() || !source) return;
    source->Stop();
    source->loop = false;
    source->clip.clear();
}
