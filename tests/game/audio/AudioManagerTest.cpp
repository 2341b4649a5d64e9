/*
 * Puts an AudioManager and one AudioSource on a single object and checks which clip reaches the
 * source. A request comes from a key press or a direct call, a frame runs, and mainClip then tells
 * what was chosen. The two clip lists share no clip, so a result also shows which list it came
 * from.
 */
#include "game/audio/AudioManager.h"

#include <gtest/gtest.h>

#include <set>

#include "AudioRig.h"
#include "engine/core/Object.h"
#include "game/core/PreferenceHandler.h"

namespace {

class AudioManagerTest : public AudioRig {
protected:
    AudioManagerTest() {
        engine::Object& o = e.createObject("Audio");
        source = o.addComponent<engine::AudioSource>();
        manager = o.addComponent<AudioManager>();
        manager->teacherDialouges = {clip("Audio/LineA"), clip("Audio/LineB")};
        manager->GameSounds = {clip("Audio/Click"), clip("Audio/LineC")};
        frames(1);
    }
    engine::AudioSource* source = nullptr;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, TheFirstIsTheInstanceAndGoesWithIt) {
    EXPECT_EQ(AudioManager::_instance, manager);
    // The second manager must not take over _instance, neither while the first one lives nor once
    // it is destroyed: the pointer then goes to null.
    auto* second = e.createObject("Second").addComponent<AudioManager>();
    frames(1);
    EXPECT_EQ(AudioManager::_instance, manager);
    e.destroy(manager->object());
    frames(1);
    EXPECT_EQ(AudioManager::_instance, nullptr);
    e.destroy(second->object());
    frames(1);
}

TEST_F(AudioManagerTest, KeyHPlaysARandomTeacherLineOnce) {
    std::set<std::string> heard;
    // Twenty presses, alternating H and h, draw from two teacher lines, enough for both to turn
    // up. The exact set also shows that nothing from GameSounds is picked.
    for (int i = 0; i < 20; ++i) {
        engine::Keyboard::pressKey(i % 2 ? 'h' : 'H');
        frames(1);
        heard.insert(mainClip(*source));
        source->Stop();
        frames(1);  // the press is spent
        EXPECT_FALSE(source->isPlaying());
    }
    EXPECT_EQ(heard, (std::set<std::string>{"Audio/LineA", "Audio/LineB"}));
    engine::Keyboard::pressKey('J');
    frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioManagerTest, GameSoundIsAlwaysTheFirst) {
    // Index 1 holds Audio/LineC, yet Audio/Click at index 0 is expected: the argument does not
    // choose the clip.
    manager->playGameSounds(1);
    frames(1);
    EXPECT_EQ(mainClip(*source), "Audio/Click");
}

// The settings' sound switch silences a level's teacher lines as it does every other sound.
TEST_F(AudioManagerTest, SoundOffPlaysNothing) {
    PreferenceHandler::setIsSoundOn(false);
    manager->playTeacherDialouges();
    manager->playGameSounds(0);
    engine::Keyboard::pressKey('H');
    frames(1);
    EXPECT_FALSE(source->isPlaying());
    PreferenceHandler::setIsSoundOn(true);
    manager->playGameSounds(0);
    frames(1);
    EXPECT_EQ(mainClip(*source), "Audio/Click");
}

}  // namespace
