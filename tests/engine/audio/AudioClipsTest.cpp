/*
 * Checks how clips are looked up, loaded and reported, first on small files written for each test
 * and then on the sounds the game ships. The first fixture builds a temporary data folder, points
 * the clip store at it and captures the log, so a test can count errors as well as look at the
 * clip it got. Lookups go by a path relative to the data folder, normally without an extension.
 * The second fixture reads the source data folder and judges each sound by its length and
 * loudness.
 */
#include "engine/audio/AudioClips.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/AudioTestFiles.h"
#include "support/TempDirectory.h"

using engine::AudioClips;
using engine::Log;

namespace {

class AudioClipsTest : public ::testing::Test {
protected:
    // Each test starts with a half-second tone at Audio/Tone, and the root is the data subfolder,
    // which leaves room beside it for files that lie outside the root.
    AudioClipsTest() {
        writeTone(dir / "data/Audio/Tone.wav", 0.5);
        clips.setRoot(dir / "data");
    }
    TempDirectory dir;
    AudioClips clips;
    LogCapture log;
};

TEST_F(AudioClipsTest, LoadsByGamePathOnce) {
    auto a = clips.get("Audio/Tone");
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->length(), 0.5);
    EXPECT_EQ(a->path(), "Audio/Tone");
    EXPECT_EQ(clips.get("Audio/Tone"), a);
    EXPECT_TRUE(clips.get("Audio/Tone.wav"));
    // The two spellings of one file count as two entries, while the repeated "Audio/Tone" adds
    // none.
    EXPECT_EQ(clips.loadedCount(), 2u);
}

// A clip knows its length from the header; its samples are read only when asked for, so a
// file that went away after the load shows only then, as an empty clip and one error.
TEST_F(AudioClipsTest, SamplesAreReadOnFirstUseOnly) {
    writeTone(dir / "data/Audio/Long.wav", 2.0, 0.5f);
    std::string error;
    // The reference clip is decoded from WAV bytes in memory, with the same tone as the file, so
    // the lazy clip can be compared sample by sample.
    auto eager = engine::AudioClip::fromWav(
        engine::AudioClip("", toneSamples(2.0, 0.5f), 22050).toWav(), "Audio/Eager", error);
    auto lazy = clips.get("Audio/Long");
    // Must be fetched before the file is removed below, since this lookup is what reads the
    // length.
    auto kept = clips.get("Audio/Tone");
    ASSERT_TRUE(lazy && kept && eager);
    EXPECT_DOUBLE_EQ(lazy->length(), 2.0);
    EXPECT_NEAR(lazy->loudnessAt(1.0), eager->loudnessAt(1.0), 1e-6);
    EXPECT_EQ(lazy->samples(), eager->samples());

    std::filesystem::remove(dir / "data/Audio/Tone.wav");
    EXPECT_DOUBLE_EQ(kept->length(), 0.5);
    EXPECT_TRUE(kept->samples().empty());
    EXPECT_EQ(kept->loudnessAt(0.25), 0.0f);
    // Both samples() and loudnessAt() needed the missing data, yet only one error may be logged.
    EXPECT_EQ(log.count(Log::Level::Error, "'Audio/Tone'"), 1);
}

TEST_F(AudioClipsTest, MissingClipIsOneClearErrorAndNoClip) {
    EXPECT_FALSE(clips.get("Audio/Nope"));
    // The second lookup must fail without logging again, which the count of one below checks.
    EXPECT_FALSE(clips.get("Audio/Nope"));
    ASSERT_EQ(log.count(Log::Level::Error), 1);
    const std::string& line = log.lines[0].text;
    EXPECT_NE(line.find("'Audio/Nope' not found"), std::string::npos) << line;
    EXPECT_NE(line.find("Nope.wav"), std::string::npos) << line;
    EXPECT_NE(line.find("Nope.ogg"), std::string::npos) << line;
}

TEST_F(AudioClipsTest, RefusesPathsOutsideTheDataFolder) {
    // The file outside the root really exists, so "../secret" and the link cannot fail merely
    // because nothing is there.
    writeTone(dir / "secret.wav", 0.1);
    std::filesystem::create_symlink(dir / "secret.wav", dir / "data/Audio/Link.wav");
    for (std::string path :
         {"../secret", "Audio/../../secret", "/etc/passwd", "Audio\\Tone", "Audio/Link", ""}) {
        std::string error;
        EXPECT_FALSE(clips.resolve(path, error)) << path;
        EXPECT_FALSE(error.empty()) << path;
        EXPECT_FALSE(clips.get(path)) << path;
    }
    // One error for each of the six paths, with resolve() and get() both called on each; resolve()
    // gives its reason through the string.
    EXPECT_EQ(log.count(Log::Level::Error), 6);
}

TEST_F(AudioClipsTest, BrokenFileAndUndecodableFormatAreReported) {
    writeBytes(dir / "data/Audio/Broken.wav", {'n', 'o', 'p', 'e'});
    writeBytes(dir / "data/Audio/Song.ogg", {'O', 'g', 'g', 'S'});
    EXPECT_FALSE(clips.get("Audio/Broken"));
    EXPECT_FALSE(clips.get("Audio/Song"));
    EXPECT_EQ(log.count(Log::Level::Error, "'Audio/Broken'"), 1);
    EXPECT_EQ(log.count(Log::Level::Error, "not a RIFF WAVE"), 1);
    EXPECT_EQ(log.count(Log::Level::Error, "not an Ogg Vorbis stream"), 1);
}

TEST_F(AudioClipsTest, AClipStillOnItsWayIsNoErrorAndIsFoundOnceThere) {
    // The flag is static, shared by every AudioClips object, so it has to be switched off again
    // before the test ends.
    AudioClips::setArriving(true);
    EXPECT_FALSE(clips.get("Audio/Late"));
    EXPECT_EQ(log.count(Log::Level::Error), 0);
    writeTone(dir / "data/Audio/Late.wav", 0.25);
    AudioClips::setArriving(false);
    // Succeeds only if the earlier miss was not remembered as final.
    auto late = clips.get("Audio/Late");
    ASSERT_TRUE(late);
    EXPECT_NEAR(late->length(), 0.25, 0.01);
    // Once everything has come, a missing clip is an error again.
    EXPECT_FALSE(clips.get("Audio/Never"));
    EXPECT_EQ(log.count(Log::Level::Error, "'Audio/Never'"), 1);
}

// The sounds shipped in data/Audio: every effect the game names, both music
// loops and every line listed in lines.json.
class ShippedAudioTest : public ::testing::Test {
protected:
    AudioClips clips{PH_SOURCE_DATA_DIR};
    LogCapture log;
};

TEST_F(ShippedAudioTest, EveryEffectAndMusicLoopLoads) {
    for (const char* name : {"BUTTON_CLICK", "PIN_PULLED", "ITEM_DROPPED", "PRANK_SUCCESS", "BLAST",
                             "LEVEL_COMPLETE", "LEVEL_FAILED", "PIN_LOCKED", "COINS"}) {
        auto clip = clips.get(std::string("Audio/") + name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.03) << name;
        EXPECT_LT(clip->length(), 3.0) << name;
        // Measured a quarter of the way in, so a 0.4 s effect is sampled at 0.1 s.
        EXPECT_GT(clip->loudnessAt(clip->length() / 4), 0.05f) << name;
        // The length read from the headers is the length decoded.
        EXPECT_NEAR(static_cast<double>(clip->samples().size()) / clip->sampleRate(),
                    clip->length(), 1e-3)
            << name;
    }
    for (const char* name : {"MenuMusic", "GameplayMusic"}) {
        auto clip = clips.get(std::string("Audio/") + name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GE(clip->length(), 8.0) << name;
        EXPECT_LE(clip->length(), 15.0) << name;
    }
}

TEST_F(ShippedAudioTest, ListedLinesLoadAndSoundLikeSpeech) {
    std::ifstream in(std::filesystem::path(PH_SOURCE_DATA_DIR) / "Audio/lines.json");
    ASSERT_TRUE(in);
    auto doc = nlohmann::json::parse(in);
    std::map<std::string, int> perSpeaker;
    for (auto& line : doc.at("lines")) {
        auto file = line.at("file").get<std::string>();
        auto clip = clips.get(file);
        ASSERT_TRUE(clip) << file;
        EXPECT_FALSE(line.at("text").get<std::string>().empty()) << file;
        ++perSpeaker[line.at("speaker").get<std::string>()];
        // Speech has words and gaps: its loudness swings over the line.
        float loudest = 0, quietest = 1;
        // Steps of 10 ms, leaving out 50 ms at each end so that silence around the line does not
        // pass for a gap between words. A clip too short to enter the loop keeps loudest at 0 and
        // fails below.
        for (double t = 0.05; t < clip->length() - 0.05; t += 0.01) {
            loudest = std::max(loudest, clip->loudnessAt(t));
            quietest = std::min(quietest, clip->loudnessAt(t));
        }
        EXPECT_GT(clip->length(), 1.0) << file;
        EXPECT_GT(loudest, 0.3f) << file;
        // With a loudest moment of 0.4, some moment must fall below 0.1.
        EXPECT_LT(quietest, loudest / 4) << file;
    }
    // A speaker with no lines reads as 0 here, so the check fails instead of throwing.
    EXPECT_GE(perSpeaker["Miss Grove"], 6);
    EXPECT_GE(perSpeaker["Neighbour"], 4);
}

}  // namespace
