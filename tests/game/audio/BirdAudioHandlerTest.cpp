/*
 * Checks the order in which BirdAudioHandler plays its three clips through the AudioSource on the
 * same object. PlaySound is called, a frame runs, and the clip then on the source shows whose turn
 * it was.
 */
#include "game/audio/BirdAudioHandler.h"

#include <gtest/gtest.h>

#include "AudioRig.h"
#include "engine/core/Object.h"

namespace {

class BirdAudioHandlerTest : public AudioRig {
protected:
    BirdAudioHandlerTest() {
        engine::Object& o = e.createObject("Bird");
        source = o.addComponent<engine::AudioSource>();
        bird = o.addComponent<BirdAudioHandler>();
        bird->clips = {clip("Audio/LineA"), clip("Audio/LineB"), clip("Audio/LineC")};
        frames(1);
    }
    engine::AudioSource* source = nullptr;
    BirdAudioHandler* bird = nullptr;
};

TEST_F(BirdAudioHandlerTest, CyclesThroughItsClips) {
    std::vector<std::string> heard;
    // Five calls over three clips show the wrap: the fourth and fifth give LineA and LineB again.
    for (int i = 0; i < 5; ++i) {
        bird->PlaySound();
        frames(1);
        heard.push_back(mainClip(*source));
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"Audio/LineA", "Audio/LineB", "Audio/LineC",
                                               "Audio/LineA", "Audio/LineB"}));
}

// A disabled source or the sound switched off: nothing is heard, but the turn passes.
TEST_F(BirdAudioHandlerTest, ASilencedCallIsSkippedButTheTurnPasses) {
    // The disabled source uses up LineA's turn and the sound switch uses up LineB's, so the third
    // call, the first one heard, must give LineC.
    source->setEnabled(false);
    bird->PlaySound();
    source->setEnabled(true);
    PreferenceHandler::setIsSoundOn(false);
    bird->PlaySound();
    frames(1);
    EXPECT_EQ(silent->startedCount(), 0u);
    PreferenceHandler::setIsSoundOn(true);
    bird->PlaySound();
    frames(1);
    EXPECT_EQ(mainClip(*source), "Audio/LineC");
}

}  // namespace
