#pragma once

#include <map>
#include <vector>

#include "game/core/Singleton.h"
#include "engine/util/Subscription.h"
#include "game/audio/SoundClipName.h"
#include "game/audio/SoundData.h"
#include "game/core/GameState.h"
#include "engine/audio/AudioClipRef.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The game's audio hub for the whole run: named effects, the menu and gameplay
// music, the teacher's lines, and the player's sound and music switches.
class SoundsManager : public engine::Component, public Singleton<SoundsManager> {
public:
    engine::Ref<engine::AudioSource> bgMusicAudioSource;
    engine::Ref<engine::AudioSource> soundEffectAudioSource;
    engine::Ref<engine::AudioSource> dialoguesAudioSource;
    engine::AudioClipRef menuAudioClip;
    engine::AudioClipRef gameplayAudioClip;
    std::vector<SoundData> soundClipsData;
    // Built from soundClipsData on the first frame.
    std::map<SoundClipName, engine::AudioClipRef> clipsData;


    // A one-shot on the effects source, overlapping whatever already plays.
    void PlaySound(SoundClipName clipName);
    // Mutes the sources the saved switches turn off; music that may sound starts over.
    void CheckSoundMusicStatus();
    // Only in the main menu with sound on, or during play (muted with sound off).
    void PlayDialogue(const engine::AudioClipRef& clip);
    void StopDialogue();

    void onCreated() override;
    void onFirstFrame() override;
    void onDestroyed() override;

private:
    void OnGameStateChange(GameState state);

    engine::Subscription subscription_;
};
