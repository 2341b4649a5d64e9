/*
 * Checks PlaySound's two ways of playing through one AudioSource: one-shots, which are counted,
 * and a loop, which takes over the source's clip and loop flag. Both are asked for by index into
 * the clips list, and the sound switch is changed between calls to see what each still does.
 */
#include "game/audio/PlaySound.h"

#include <gtest/gtest.h>

#include "AudioRig.h"
#include "engine/core/Object.h"

namespace {

class PlaySoundTest : public AudioRig {
protected:
    PlaySoundTest() {
        engine::Object& o = e.createObject("Tap");
        source = o.addComponent<engine::AudioSource>();
        player = o.addComponent<PlaySound>();
        player->source = source;
        player->clips = {clip("Audio/Click"), clip("Audio/LineA")};
        frames(1);
    }
    engine::AudioSource* source = nullptr;
    PlaySound* player = nullptr;
};

TEST_F(PlaySoundTest, OneShotsOverlapAndBadIndicesPlayNothing) {
    // No frame runs in this test, so neither one-shot can end by itself and the count of 2 changes
    // only if a later call starts another.
    player->PlayClip(0);
    player->PlayClip(1);
    EXPECT_EQ(source->playingOneShots(), 2);
    LogCapture quiet;
    // The list has two clips, so -1 and 2 lie just outside its range on either side.
    for (int bad : {-1, 2}) player->PlayClip(bad);
    player->PlayloopClip(7);
    EXPECT_EQ(source->playingOneShots(), 2);
    EXPECT_FALSE(source->loop);
    PreferenceHandler::setIsSoundOn(false);
    player->PlayClip(0);
    EXPECT_EQ(source->playingOneShots(), 2);
}

TEST_F(PlaySoundTest, LoopRunsUntilStoppedAndSoundOffLeavesItAlone) {
    player->PlayloopClip(1);
    seconds(4);  // longer than the clip
    EXPECT_EQ(mainClip(*source), "Audio/LineA");
    EXPECT_TRUE(source->loop);

    PreferenceHandler::setIsSoundOn(false);
    // With the sound off the stop request is ignored and the loop goes on; the same call works
    // once the sound is back on.
    player->StoploopClip();
    frames(1);
    EXPECT_EQ(mainClip(*source), "Audio/LineA");

    PreferenceHandler::setIsSoundOn(true);
    player->StoploopClip();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->loop);
    // Stopping also empties the source's clip, besides clearing the loop flag.
    EXPECT_TRUE(source->clip.empty());
}

}  // namespace
