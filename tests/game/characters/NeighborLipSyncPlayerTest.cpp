/*
 * Checks the rhythm of a neighbour who speaks random lines through a lip-sync component, with a
 * random pause after each. The fixture wires the neighbour to a mouth, a lip-sync and a teacher,
 * and listen records which clip starts at what time. The tests cover the spacing of lines, turns
 * that pass silently while the game is paused, and the end of the talk once the teacher is down.
 */
#include "game/characters/NeighborLipSyncPlayer.h"

#include <gtest/gtest.h>

#include <set>

#include "game/audio/AudioRig.h"
#include "engine/core/Object.h"

using S = GameState;

namespace {

// Two frames at 60 a second, the tolerance for events that can land only on frame boundaries.
constexpr double kSlack = 2.0 / 60;
constexpr double kLine0 = 1.5;

class NeighborLipSyncPlayerTest : public AudioRig {
protected:
    NeighborLipSyncPlayerTest() {
        teacher = e.createObject("Teacher").addComponent<Teacher>();
        engine::Object& n = e.createObject("Neighbour");
        mouth = n.addComponent<engine::AudioSource>();
        lipSync = n.addComponent<engine::LipSync>();
        neighbour = n.addComponent<NeighborLipSyncPlayer>();
        neighbour->clipsData = {{clip("Audio/LineA"), 0}, {clip("Audio/LineB"), 5}};
        neighbour->lipSync = lipSync;
        neighbour->_mainCharacter = teacher;
    }
    std::vector<Heard> listen(double s) { return AudioRig::listen(*mouth, s); }

    Teacher* teacher = nullptr;
    engine::AudioSource* mouth = nullptr;
    engine::LipSync* lipSync = nullptr;
    NeighborLipSyncPlayer* neighbour = nullptr;
};

TEST_F(NeighborLipSyncPlayerTest, TalksThroughTheLipSyncWithPausesOfThreeToNineSeconds) {
    standIn(S::GAMEPLAY);
    auto heard = listen(150);
    // A turn lasts at most 2.5 + 9 = 11.5 s, so 150 s holds about 13 of them and ten is a safe
    // floor.
    ASSERT_GE(heard.size(), 10u);
    std::set<std::string> lines;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        lines.insert(heard[i].clip);
        if (i == 0) continue;
        // Gaps run from start to start, so the earlier line's length counts too: after LineA, 1.5
        // + 3 = 4.5 s up to 1.5 + 9 = 10.5 s.
        double line = heard[i - 1].clip == "Audio/LineA" ? 1.5 : 2.5;
        double gap = heard[i].at - heard[i - 1].at;
        EXPECT_GE(gap, line + 3 - kSlack) << i;
        EXPECT_LE(gap, line + 9 + kSlack) << i;
    }
    EXPECT_EQ(lines, (std::set<std::string>{"Audio/LineA", "Audio/LineB"}));
}

TEST_F(NeighborLipSyncPlayerTest, SilentTurnsWhilePausedKeepLineZerosTiming) {
    // The same seed gives the pauses the neighbour will draw for two silent turns.
    engine::Random::seed(7);
    const double pause1 = engine::Random::range(3, 9);
    const double pause2 = engine::Random::range(3, 9);
    // Seeding again replays the same two draws for the neighbour; an extra draw in between would
    // shift them.
    engine::Random::seed(7);

    standIn(S::PAUSED);
    frames(1);  // the neighbour's first frame: turn one begins
    const double start = e.time().time();
    // Ends 0.1 s into turn two, which has therefore already begun silently when gameplay returns.
    // The first audible line has to wait for turn three.
    auto quiet = listen(kLine0 + pause1 + 0.1);
    EXPECT_TRUE(quiet.empty());
    standIn(S::GAMEPLAY);
    auto heard = listen(kLine0 + pause2 + 1);
    ASSERT_FALSE(heard.empty());
    EXPECT_NEAR(heard[0].at - start, 2 * kLine0 + pause1 + pause2, kSlack);
}

TEST_F(NeighborLipSyncPlayerTest, StopsOnlyBetweenLines) {
    standIn(S::GAMEPLAY);
    while (!lipSync->isPlaying()) frames(1);
    const std::string line = mainClip(*mouth);
    const double started = e.time().time();
    // Raised in mid-line; the line must still run its full length before the silence starts.
    teacher->isEnemyDown = true;
    while (lipSync->isPlaying()) frames(1);
    const double length = line == "Audio/LineA" ? 1.5 : 2.5;
    EXPECT_NEAR(e.time().time() - started, length, kSlack);
    EXPECT_TRUE(listen(30).empty());
}

}  // namespace
