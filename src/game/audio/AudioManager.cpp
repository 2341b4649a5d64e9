/*
 * Plays a random teacher line, or the first of the game sounds, on the audio source found on its
 * own object. A line's path and the running count are stored before playOnSource looks at the
 * sound switch, so they advance even when nothing is heard. The first instance created holds the
 * static pointer until it is destroyed.
 */
#include "game/audio/AudioManager.h"

#include "engine/input/Keyboard.h"
#include "engine/core/Object.h"
#include "engine/util/Random.h"
#include "engine/core/Registry.h"
#include "game/core/PreferenceHandler.h"

PH_COMPONENT(AudioManager) {
    t.field("teacherDialouges", &AudioManager::teacherDialouges);
    t.field("GameSounds", &AudioManager::GameSounds);
    t.op("playTeacherDialouges", &AudioManager::playTeacherDialouges);
    t.op("playGameSounds", &AudioManager::playGameSounds);
}

void AudioManager::onCreated() {
    if (!_instance) _instance = this;
    _audioSource = object().getComponent<engine::AudioSource>();
}

void AudioManager::onDestroyed() {
    // Only the holder clears the pointer, so a second instance going away leaves the first
    // reachable.
    if (_instance == this) _instance = nullptr;
}

void AudioManager::onFrame() {
    if (engine::Keyboard::keyDownThisFrame('H')) playTeacherDialouges();
}

void AudioManager::playOnSource(const engine::AudioClipRef& clip) {
    // Its source is no sound manager's, so nothing else mutes it when sound is off.
    if (!_audioSource || !PreferenceHandler::IsSoundOn()) return;
    _audioSource->clip = clip.path();
    _audioSource->Play();
}

void AudioManager::playTeacherDialouges() {
    if (teacherDialouges.empty()) return;
    const int count = static_cast<int>(teacherDialouges.size());
    // rangeInt leaves out its upper bound: 3 lines give 0, 1 or 2.
    const auto& line = teacherDialouges[static_cast<std::size_t>(engine::Random::rangeInt(0, count))];
    lastTeacherLine_ = line.path();
    ++teacherLinesSaid_;
    playOnSource(line);
}

void AudioManager::playGameSounds(int /*n*/) {
    if (!GameSounds.empty()) playOnSource(GameSounds.front());
}
