#include "game/audio/BirdAudioHandler.h"

#include "game/core/PreferenceHandler.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

PH_COMPONENT(BirdAudioHandler) {
    t.field("clips", &BirdAudioHandler::clips);
    t.op("PlaySound", &BirdAudioHandler::PlaySound);
}

void BirdAudioHandler::PlaySound() {
    auto* source = object().getComponent<engine::AudioSource>();
    if (!source || clips.empty()) return;
    const int count = static_cast<int>(clips.size());
    source->clip = clips[static_cast<std::size_t>(ind % count)].path();
    // The player's sound switch covers birds too; the turn still passes.
    if (source->isActiveAndEnabled() && PreferenceHandler::IsSoundOn()) source->Play();
    // Kept within the list so a long session never overflows the counter.
    ind = ind % count + 1;
}
