/*
 * Drives audio sources frame by frame against a silent backend and checks when sounds start, hold,
 * wrap and end. The fixture owns an engine with two short tones, an Audio system on top of it and
 * one source; tests call the source, advance the engine by fixed frames and then compare the
 * source's own state with the voices the backend holds. Sound time follows real time rather than
 * scaled game time, so every expected moment is a count of frames times the frame length. Since
 * endings are noticed on frame boundaries, they are allowed to come up to one frame late.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/AudioTestFiles.h"
#include "support/TempDirectory.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/audio/SilentAudioBackend.h"

using engine::Audio;
using engine::AudioSource;
using engine::Engine;
using engine::Log;
using engine::Object;
using engine::SilentAudioBackend;

namespace {

// Sixty frames make a second, so 15 frames are 0.25 s and the half-second clip lasts 30.
constexpr float kFrame = 1.0f / 60;

// Returns the root so that it can be passed straight to the engine's constructor, with the files
// already in place.
std::filesystem::path prepareData(const TempDirectory& dir) {
    auto root = dir / "data";
    writeTone(root / "Audio/Half.wav", 0.5);
    writeTone(root / "Audio/Short.wav", 0.2);
    return root;
}

// Plays its source from its first per-frame call, as game components do.
class PlaysOnFirstFrame : public engine::Component {
public:
    AudioSource* source = nullptr;
    double startedAt = -1;
    // The start time is read in the same call as Play(), so it is the clock as seen inside the
    // running frame and not the one after it.
    void onFirstFrame() override {
        source->Play();
        startedAt = engine().time().realTime();
    }
};

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        auto backend = std::make_unique<SilentAudioBackend>();
        // The raw pointer is taken before ownership moves to Audio; it is valid only as long as
        // that Audio keeps this backend.
        silent = backend.get();
        audio = std::make_unique<Audio>(e, std::move(backend));
        object = &e.createObject("Speaker");
        source = object->addComponent<AudioSource>();
        source->clip = "Audio/Half";
    }
    // Audio was built on the engine, so it goes first, while the engine and its objects still
    // exist.
    ~AudioSourceTest() override { audio.reset(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kFrame);
    }
    // Runs frames until the source falls silent; the real time at which it did.
    double runUntilSilent(int maxFrames = 600) {
        // The cap of 600 frames, ten seconds, keeps a source that never ends from hanging the run.
        // A paused source reports that it is not playing, so the loop would stop at once for it.
        for (int i = 0; i < maxFrames && source->isPlaying(); ++i) e.frame(kFrame);
        return e.time().realTime();
    }

    LogCapture log;
    TempDirectory dir;
    // Initialising the engine writes the tones into dir, so dir must stay declared above it.
    Engine e{prepareData(dir)};
    SilentAudioBackend* silent = nullptr;
    std::unique_ptr<Audio> audio;
    Object* object = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, ClipStopsWhenItsLengthHasPlayedWhateverTheTimeScale) {
    for (float scale : {1.0f, 0.0f, 0.25f}) {
        SCOPED_TRACE(scale);
        e.time().setTimeScale(scale);
        // A few idle frames move the clock away from zero, so the length has to be measured as a
        // difference from the start.
        frames(3);
        source->Play();
        const double start = e.time().realTime();
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(silent->voiceCount(), 1u);
        frames(15);
        EXPECT_NEAR(source->time(), 0.25, 1e-4);
        const double stoppedAt = runUntilSilent();
        EXPECT_GE(stoppedAt - start, 0.5 - 1e-6);
        // The clip can end only when a frame runs, so the stop falls between 0.5 and about 0.517 s
        // after the start, even at time scale zero.
        EXPECT_LE(stoppedAt - start, 0.5 + kFrame + 1e-6);
        EXPECT_EQ(silent->voiceCount(), 0u);
        EXPECT_EQ(source->time(), 0.0);
    }
}

TEST_F(AudioSourceTest, ClipStartedInsideAFrameCountsFromThatFrame) {
    auto* starter = object->addComponent<PlaysOnFirstFrame>();
    starter->source = source;
    frames(1);
    ASSERT_TRUE(source->isPlaying());
    const double stoppedAt = runUntilSilent();
    // If the frame that was already running were credited to the clip, it would end about 0.017 s
    // early and miss this lower bound.
    EXPECT_GE(stoppedAt - starter->startedAt, 0.5 - 1e-6);
    EXPECT_LE(stoppedAt - starter->startedAt, 0.5 + kFrame + 1e-6);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWrapsUntilLoopIsSwitchedOff) {
    source->loop = true;
    source->Play();
    const double start = e.time().realTime();
    frames(100);
    EXPECT_TRUE(source->isPlaying());
    const double elapsed = e.time().realTime() - start;
    // 100 frames are about 1.667 s, so the position is about 0.167 s into the fourth pass.
    EXPECT_NEAR(source->time(), std::fmod(elapsed, 0.5), 1e-4);
    ASSERT_EQ(silent->voiceCount(), 1u);
    EXPECT_TRUE(silent->voices().begin()->second.loop);
    // Wrapping happens inside one voice; a restart on each pass would raise this count.
    EXPECT_EQ(silent->startedCount(), 1u);

    // Switching the loop off lets the current pass finish: from about 0.167 s in, some 0.333 s
    // remain.
    source->loop = false;
    const double remaining = 0.5 - source->time();
    const double switchedAt = e.time().realTime();
    const double stoppedAt = runUntilSilent();
    EXPECT_NEAR(stoppedAt - switchedAt, remaining, kFrame + 1e-6);
    EXPECT_EQ(silent->voiceCount(), 0u);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEachEndsOnItsOwn) {
    source->PlayOneShot("Audio/Half");  // ends at 0.5
    frames(6);
    source->PlayOneShot("Audio/Half");  // ends at 0.6
    frames(6);
    source->PlayOneShot("Audio/Short");  // ends at 0.4
    source->Play();                      // the main clip does not cut them off
    EXPECT_EQ(source->playingOneShots(), 3);
    EXPECT_EQ(silent->voiceCount(), 4u);

    // Counting starts at frame 12. The steps land on frames 23, 24, 29, 30, 35 and 36, one frame
    // before each expected end and then on it: 0.4 s is frame 24, 0.5 s is frame 30 and 0.6 s is
    // frame 36.
    struct Step {
        int frames;
        int oneShots;
    } steps[] = {{11, 3}, {1, 2}, {5, 2}, {1, 1}, {5, 1}, {1, 0}};
    for (auto& s : steps) {
        frames(s.frames);
        EXPECT_EQ(source->playingOneShots(), s.oneShots) << "at " << e.time().realTime();
    }
    source->PlayOneShot("Audio/Half");
    source->PlayOneShot("Audio/Half");
    // The main clip began at frame 12 and still has about six frames left, so Stop() has to end it
    // along with both new one-shots.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->playingOneShots(), 0);
    EXPECT_EQ(silent->voiceCount(), 0u);
}

TEST_F(AudioSourceTest, PauseHoldsEverythingUntilUnPause) {
    source->Play();
    source->PlayOneShot("Audio/Short");
    frames(10);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    for (auto& [id, v] : silent->voices()) EXPECT_TRUE(v.paused);
    const double heldAt = source->time();
    // After ten frames the short one-shot has only about 0.033 s left. Two seconds of frames must
    // not use that up while the source is paused.
    frames(120);
    EXPECT_DOUBLE_EQ(source->time(), heldAt);
    EXPECT_EQ(source->playingOneShots(), 1);

    source->UnPause();
    for (auto& [id, v] : silent->voices()) EXPECT_FALSE(v.paused);
    const double resumedAt = e.time().realTime();
    // Resuming plays only the rest, about 0.333 s here, rather than the whole clip again.
    const double stoppedAt = runUntilSilent();
    EXPECT_NEAR(stoppedAt - resumedAt, 0.5 - heldAt, kFrame + 1e-6);
}

TEST_F(AudioSourceTest, PausedAudioHoldsItsClockButTimeScaleZeroDoesNot) {
    source->Play();
    e.time().setTimeScale(0);
    frames(6);
    EXPECT_NEAR(source->time(), 0.1, 1e-4);
    // This holds the whole audio system, unlike Pause() on one source, and stops the audio clock
    // as well as the voices.
    audio->setPaused(true);
    EXPECT_TRUE(silent->voices().begin()->second.paused);
    const double clock = audio->clock();
    frames(60);
    EXPECT_NEAR(source->time(), 0.1, 1e-4);
    EXPECT_DOUBLE_EQ(audio->clock(), clock);
    // A sound started while everything is held waits too.
    source->PlayOneShot("Audio/Short");
    // The last entry is taken as the newest voice, which relies on voice ids growing in the order
    // sounds start.
    EXPECT_TRUE(silent->voices().rbegin()->second.paused);
    audio->setPaused(false);
    for (auto& [id, v] : silent->voices()) EXPECT_FALSE(v.paused);
    frames(6);
    EXPECT_NEAR(source->time(), 0.2, 1e-4);
}

TEST_F(AudioSourceTest, SourcesOnAnObjectThatBecomesInactiveStop) {
    Object& child = e.createObject("Radio", object);
    auto* radio = child.addComponent<AudioSource>();
    radio->clip = "Audio/Half";
    radio->loop = true;
    radio->playOnEnable = true;
    radio->Play();
    source->Play();
    source->PlayOneShot("Audio/Short");
    frames(2);
    ASSERT_EQ(silent->voiceCount(), 3u);

    // The radio sits on a child object, so its sound must stop because its parent went inactive,
    // although nothing touched the child itself.
    object->setActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(radio->isPlaying());
    EXPECT_EQ(silent->voiceCount(), 0u);
    // Playing on an inactive source is refused, not queued.
    source->Play();
    frames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.count(Log::Level::Warning, "inactive"), 1);

    object->setActive(true);
    // Only the radio asked to play on enabling, so it starts again by itself while the other
    // source stays silent.
    EXPECT_TRUE(radio->isPlaying());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(silent->voiceCount(), 1u);

    e.destroy(child);
    frames(1);
    EXPECT_EQ(silent->voiceCount(), 0u);
}

TEST_F(AudioSourceTest, MissingClipIsLoggedOnceAndPlaysNothing) {
    source->clip = "Audio/Nope";
    source->Play();
    source->Play();
    source->PlayOneShot("Audio/Nope");
    frames(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(silent->startedCount(), 0u);
    // Three requests through two different calls share one error, so a sound that is triggered
    // often cannot flood the log.
    EXPECT_EQ(log.count(Log::Level::Error, "'Audio/Nope'"), 1);
    // An empty clip is simply nothing to play.
    source->clip.clear();
    source->Play();
    EXPECT_EQ(log.count(Log::Level::Error), 1);
}

TEST(AudioSourceWithoutAudioTest, PlayingWithoutAnAudioSystemIsAnErrorNotACrash) {
    LogCapture log;
    // No Audio is created for this engine, so the sources have nowhere to play.
    Engine e;
    auto* source = e.createObject("Speaker").addComponent<AudioSource>();
    source->clip = "Audio/Click";
    source->Play();
    source->PlayOneShot("Audio/Click", 0.5f);
    source->Pause();
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Play() and PlayOneShot() each report the missing system; Pause() and Stop() have nothing to
    // do and add no error.
    EXPECT_EQ(log.count(Log::Level::Error, "no Audio system"), 2);
}

TEST_F(AudioSourceTest, VolumeMuteAndListenerReachTheBackend) {
    source->volume = 0.5f;
    source->loop = true;
    source->Play();
    source->PlayOneShot("Audio/Half", 0.5f);
    auto volumes = [&] {
        std::vector<float> v;
        for (auto& [id, voice] : silent->voices()) v.push_back(voice.volume);
        return v;
    };
    // A one-shot's own volume is multiplied by that of its source, 0.5 × 0.5 = 0.25. These values
    // are exact in binary, so comparing floats for equality works.
    EXPECT_EQ(volumes(), (std::vector<float>{0.5f, 0.25f}));
    audio->setListenerVolume(0.5f);
    // Volume changes are checked after a frame has run, not straight after the setter.
    frames(1);
    EXPECT_EQ(volumes(), (std::vector<float>{0.25f, 0.125f}));
    source->mute = true;
    frames(1);
    EXPECT_EQ(volumes(), (std::vector<float>{0.0f, 0.0f}));
    source->mute = false;
    audio->setListenerMuted(true);
    frames(1);
    EXPECT_EQ(volumes(), (std::vector<float>{0.0f, 0.0f}));
    audio->setListenerMuted(false);
    frames(1);
    EXPECT_EQ(volumes(), (std::vector<float>{0.25f, 0.125f}));
    // Muted sources keep time: unmuting does not restart them.
    EXPECT_NEAR(source->time(), 4 * kFrame, 1e-4);
}

TEST_F(AudioSourceTest, DataSetsFieldsAndPlayOnAwakeStartsIt) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // engine reads it.
    std::ofstream(dir / "data/Radio.json") << R"({"name": "Radio", "components": [
        {"type": "AudioSource", "clip": "Audio/Short", "loop": true, "volume": 0.4,
         "playOnAwake": true}]})";
    std::vector<engine::DataError> errors;
    Object* radio = e.instantiate("Radio", nullptr, &errors);
    ASSERT_TRUE(radio) << (errors.empty() ? "" : errors[0].message);
    auto* s = radio->getComponent<AudioSource>();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(s->loop);
    // Half a second is more than two passes of the 0.2 s clip, so it can still be playing only
    // because the loop flag came through from the data.
    frames(30);
    EXPECT_TRUE(s->isPlaying());
    ASSERT_EQ(silent->voiceCount(), 1u);
    EXPECT_FLOAT_EQ(silent->voices().begin()->second.volume, 0.4f);
}

}  // namespace
