#include "engine/audio/SdlMixerAudioBackend.h"

#include <gtest/gtest.h>

#include "support/AudioTestFiles.h"
#include "support/ScopedEnv.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"

using engine::Audio;
using engine::AudioSource;
using engine::Engine;
using engine::Log;
using engine::SdlMixerAudioBackend;

namespace {

// SDL's dummy driver consumes audio at the real rate without any hardware.
class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    LogCapture log;
};

TEST_F(SdlMixerAudioBackendTest, PlaysOverlappingClipsAndMusicWithoutError) {
    auto backend = std::make_unique<SdlMixerAudioBackend>();
    SdlMixerAudioBackend* mixer = backend.get();
    std::string error;
    ASSERT_TRUE(mixer->open(&error)) << error;
    {
        Engine e(PH_SOURCE_DATA_DIR);
        Audio audio(e, std::move(backend));
        auto* music = e.createObject("Music").addComponent<AudioSource>();
        music->clip = "Audio/MenuMusic";
        music->loop = true;
        music->Play();
        auto* effects = e.createObject("Effects").addComponent<AudioSource>();
        // More voices than the mixer starts with: it must grow its channels.
        for (int i = 0; i < 40; ++i) effects->PlayOneShot("Audio/BUTTON_CLICK", 0.5f);
        EXPECT_EQ(mixer->voiceCount(), 41u);
        EXPECT_GE(mixer->channelCount(), 41);

        music->Pause();
        music->UnPause();
        for (int i = 0; i < 10; ++i) e.frame(1.0f / 60);
        // The clicks (0.06 s) are over; the music plays on.
        EXPECT_EQ(effects->playingOneShots(), 0);
        EXPECT_EQ(mixer->voiceCount(), 1u);
        EXPECT_TRUE(music->isPlaying());
        music->Stop();
        EXPECT_EQ(mixer->voiceCount(), 0u);
    }
    EXPECT_EQ(log.count(Log::Level::Error), 0);
    EXPECT_EQ(log.count(Log::Level::Warning), 0);
}

TEST_F(SdlMixerAudioBackendTest, PlaysAShippedOggClip) {
    SdlMixerAudioBackend mixer;
    std::string error;
    ASSERT_TRUE(mixer.open(&error)) << error;
    engine::AudioClips clips(PH_SOURCE_DATA_DIR);
    auto coins = clips.get("Audio/COINS");
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->file().extension(), ".ogg");
    EXPECT_NE(mixer.start(*coins, false, 1.0f), engine::AudioBackend::kNoVoice);
    EXPECT_EQ(log.count(Log::Level::Error), 0);
    // A second mixer cannot open while this one holds the device.
    SdlMixerAudioBackend other;
    EXPECT_FALSE(other.open(&error));
    EXPECT_NE(error.find("already open"), std::string::npos) << error;
    EXPECT_FALSE(other.open());
    EXPECT_EQ(log.count(Log::Level::Error, "already open"), 1);
}

}  // namespace

namespace {

// A window starts silent and opens the device after its first frame: what was already playing
// carries on there, paused voices stay paused, finished ones are not brought back.
TEST_F(SdlMixerAudioBackendTest, VoicesMoveToTheDeviceWhenItOpens) {
    Engine e(PH_SOURCE_DATA_DIR);
    Audio audio(e, std::make_unique<engine::SilentAudioBackend>());
    auto* music = e.createObject("Music").addComponent<AudioSource>();
    music->clip = "Audio/MenuMusic";
    music->loop = true;
    music->Play();
    auto* effects = e.createObject("Effects").addComponent<AudioSource>();
    effects->PlayOneShot("Audio/BUTTON_CLICK");
    for (int i = 0; i < 10; ++i) e.frame(1.0f / 60);  // the click (0.06 s) is over
    auto* line = e.createObject("Line").addComponent<AudioSource>();
    line->clip = "Audio/MenuMusic";
    line->Play();
    line->Pause();

    auto backend = std::make_unique<SdlMixerAudioBackend>();
    SdlMixerAudioBackend* mixer = backend.get();
    std::string error;
    ASSERT_TRUE(mixer->open(&error)) << error;
    audio.replaceBackend(std::move(backend));
    EXPECT_EQ(&audio.backend(), mixer);
    EXPECT_EQ(mixer->voiceCount(), 2u);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(line->isPlaying());
    line->UnPause();
    effects->PlayOneShot("Audio/BUTTON_CLICK");
    EXPECT_EQ(mixer->voiceCount(), 3u);
    for (int i = 0; i < 10; ++i) e.frame(1.0f / 60);
    EXPECT_EQ(mixer->voiceCount(), 2u);
    EXPECT_EQ(log.count(Log::Level::Error), 0);
}

}  // namespace
