/*
 * Sends effects, dialogue and background music to three audio sources and applies the saved
 * switches to them. The first frame subscribes to game state changes, applies the switches and
 * builds the map that PlaySound searches. From then on, with music on, a state change picks the
 * track and cuts off dialogue, while effects and lines play on request. CheckSoundMusicStatus must
 * run again after a switch changes, because the mute flags are set there.
 */
#include "game/audio/SoundsManager.h"

#include <string>

#include "game/core/GameStateManager.h"
#include "game/core/PreferenceHandler.h"
#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

PH_COMPONENT(SoundsManager) {
    t.field("bgMusicAudioSource", &SoundsManager::bgMusicAudioSource);
    t.field("soundEffectAudioSource", &SoundsManager::soundEffectAudioSource);
    t.field("dialoguesAudioSource", &SoundsManager::dialoguesAudioSource);
    t.field("menuAudioClip", &SoundsManager::menuAudioClip);
    t.field("gameplayAudioClip", &SoundsManager::gameplayAudioClip);
    t.field("soundClipsData", &SoundsManager::soundClipsData);
    t.op("PlaySound", &SoundsManager::PlaySound);
    t.op("CheckSoundMusicStatus", &SoundsManager::CheckSoundMusicStatus);
    t.op("StopDialogue", &SoundsManager::StopDialogue);
}

void SoundsManager::onCreated() {
    claimInstance(*this, SingletonScope::Run, SingletonDuplicate::StayInert);
}

void SoundsManager::onFirstFrame() {
    // A duplicate does not subscribe, or it would drive its own sources on each state change as
    // well. The second test keeps a repeated call from subscribing twice.
    if (Instance == this && !subscription_) {
        // The handler tests its Ref first, so an event that comes after this component is gone
        // does nothing.
        subscription_ = GameStateManager::OnGameStateChangedEvent.subscribe(
            [self = engine::Ref<SoundsManager>(this)](GameState state) {
                if (self) self->OnGameStateChange(state);
            });
    }
    CheckSoundMusicStatus();
    clipsData.clear();
    for (const SoundData& d : soundClipsData)
        if (!clipsData.emplace(d.clipName, d.clip).second)
            engine::Log::warning("SoundsManager on '" + object().path() +
                                 "': " + std::string(toString(d.clipName)) +
                                 " is listed twice; the first entry is kept");
}

void SoundsManager::onDestroyed() {
    releaseInstance(*this);
}

void SoundsManager::PlaySound(SoundClipName clipName) {
    // Checked before the lookup, so a missing clip is not logged while sound is off.
    if (!PreferenceHandler::IsSoundOn()) return;
    auto it = clipsData.find(clipName);
    if (it == clipsData.end()) {
        engine::Log::warning("SoundsManager: no clip for " + std::string(toString(clipName)));
        return;
    }
    if (soundEffectAudioSource) soundEffectAudioSource->PlayOneShot(it->second.path());
}

void SoundsManager::CheckSoundMusicStatus() {
    if (engine::AudioSource* music = bgMusicAudioSource.get()) {
        music->mute = !PreferenceHandler::IsMusicOn();
        if (!music->mute) music->Play();
    }
    const bool soundOff = !PreferenceHandler::IsSoundOn();
    if (soundEffectAudioSource) soundEffectAudioSource->mute = soundOff;
    if (dialoguesAudioSource) dialoguesAudioSource->mute = soundOff;
}

void SoundsManager::PlayDialogue(const engine::AudioClipRef& clip) {
    if (!GameStateManager::Instance || !dialoguesAudioSource) return;
    const GameState state = GameStateManager::Instance->GetCurrentGameState();
    // During play the switch is left to the source's mute flag, so a line begun in silence becomes
    // audible if sound is turned on midway.
    const bool allowed = (state == GameState::MAINMENU && PreferenceHandler::IsSoundOn()) ||
                         state == GameState::GAMEPLAY;
    if (!allowed) return;
    dialoguesAudioSource->clip = clip.path();
    dialoguesAudioSource->loop = false;
    dialoguesAudioSource->Play();
}

void SoundsManager::StopDialogue() {
    if (dialoguesAudioSource && dialoguesAudioSource->isPlaying()) dialoguesAudioSource->Stop();
}

namespace {
// A new track replaces the one sounding; the same track carries on where it is.
void switchTrack(engine::AudioSource& music, const engine::AudioClipRef& track) {
    // With nothing playing there is no clip to compare, and the new one is only assigned;
    // OnGameStateChange starts it.
    auto playing = music.playingClip();
    if (playing && playing->path() != track.path()) music.Stop();
    music.clip = track.path();
}
}  // namespace

void SoundsManager::OnGameStateChange(GameState state) {
    if (!PreferenceHandler::IsMusicOn()) return;
    engine::AudioSource* music = bgMusicAudioSource.get();
    if (music) {
        if (state == GameState::GAMEPLAY)
            switchTrack(*music, gameplayAudioClip);
        else if (state == GameState::MAINMENU)
            switchTrack(*music, menuAudioClip);
    }
    if (dialoguesAudioSource) dialoguesAudioSource->Stop();
    // Tested after the dialogue is stopped, so a missing music source does not let a line run on.
    if (!music) return;
    // A changed track was stopped by switchTrack and starts here; an unchanged one is still
    // playing and is left alone.
    if (!music->isPlaying()) music->Play();
    // The clip stays assigned, so going from LEVEL_FAILED back to GAMEPLAY finds a stopped source
    // and starts it.
    if (state == GameState::LEVEL_COMPLETE || state == GameState::LEVEL_FAILED) music->Stop();
}
