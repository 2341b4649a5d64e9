/*
 * Loads prefabs whose LipSync component refers to an audio clip and checks how that reference is
 * read: a path with a file behind it, null, and values that must be refused. Each test writes its
 * own small prefab around the clip value and instantiates it, so the reference passes through the
 * real data loader and its error reports.
 */
#include "engine/audio/AudioClipRef.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/AudioTestFiles.h"
#include "support/TempDirectory.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/audio/LipSync.h"
#include "engine/core/Object.h"
#include "engine/audio/SilentAudioBackend.h"

using namespace engine;

namespace {

class AudioClipRefTest : public ::testing::Test {
protected:
    AudioClipRefTest() {
        writeTone(dir / "data/Audio/Hello.wav", 0.75);
        std::filesystem::create_directories(dir / "data/Prefabs");
    }
    // The clip value is pasted in as raw JSON, so a path must bring its own quotes. The temporary
    // stream closes at the end of its statement, so the file is complete before it is read.
    Object* load(const std::string& clipJson, std::vector<DataError>& errors) {
        std::ofstream(dir / "data/Prefabs/Face.json")
            << R"({ "name": "Face", "components": [ { "type": "LipSync", "clip": )" << clipJson
            << " } ] }";
        return e.instantiate("Prefabs/Face", nullptr, &errors);
    }

    // Order matters: the engine reads from this folder and the audio system is bound to the
    // engine, so they are destroyed in reverse.
    TempDirectory dir;
    Engine e{dir / "data"};
    Audio audio{e, std::make_unique<SilentAudioBackend>()};
};

TEST_F(AudioClipRefTest, APathWithAFileLoadsAndKnowsItsLength) {
    std::vector<DataError> errors;
    Object* o = load(R"("Audio/Hello")", errors);
    ASSERT_NE(o, nullptr) << (errors.empty() ? "" : errors[0].toString());
    const AudioClipRef& clip = o->getComponent<LipSync>()->clip;
    EXPECT_EQ(clip.path(), "Audio/Hello");
    EXPECT_NEAR(clip.length(e), 0.75, 1e-3);
    EXPECT_EQ(AudioClipRef().length(e), 0);
}

TEST_F(AudioClipRefTest, NullIsNoClip) {
    std::vector<DataError> errors;
    Object* o = load("null", errors);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->getComponent<LipSync>()->clip.empty());
}

TEST_F(AudioClipRefTest, BadValuesAreReportedAtTheField) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"("Audio/Goodbye")", "'Audio/Goodbye' not found"},
        {R"("../Audio/Hello")", "leaves the data folder"},
        {R"("/etc/passwd")", "must be relative"},
        {"3", "expected an audio clip path, found an integer"},
    };
    LogCapture quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<DataError> errors;
        // Each case rewrites the same prefab file; a cached copy would hide the new value.
        e.loader().clearCache();
        // One bad field fails the whole prefab: no object comes back, only the error.
        EXPECT_EQ(load(c.json, errors), nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].pointer, "/components/0/clip");
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    }
}

}  // namespace
