/*
 * Checks the teacher's spoken lines by running frames and noting which clips the dialogue source
 * plays and when. A teacher either chatters by itself, repeating a random pause, a line and a
 * rest, or speaks on request, by index or for one cycle. Lines are refused while the game is
 * paused, so the fixture puts the state at GAMEPLAY before any teacher is added. Stopping is final
 * for that teacher.
 */
#include "game/audio/TeacherDialogueHandler.h"

#include <gtest/gtest.h>

#include <set>

#include "AudioRig.h"
#include "game/audio/LevelLines.h"

using S = GameState;

namespace {

// Two frames at 60 a second, the tolerance for times that are only seen at frame boundaries.
constexpr double kSlack = 2.0 / 60;

class TeacherDialogueHandlerTest : public AudioRig {
protected:
    TeacherDialogueHandlerTest() : sounds(addSoundsManager()) {
        frames(1);
        standIn(S::GAMEPLAY);
    }
    // The fields are filled in after the component is added but before its first frame, so the
    // chatter begins with the right lines and mode.
    TeacherDialogueHandler* addTeacher(std::vector<engine::AudioClipRef> lines,
                                       bool randomly = true) {
        auto* t = e.createObject("Teacher").addComponent<TeacherDialogueHandler>();
        t->dialogues = std::move(lines);
        t->randomlyPlayDialogues = randomly;
        return t;
    }
    std::vector<Heard> listen(double s) { return AudioRig::listen(*sounds.dialogue, s); }

    Sounds sounds;
};

struct ChatterCase {
    std::vector<const char*> lines;
    std::set<std::string> heard;
};

TEST_F(TeacherDialogueHandlerTest, ChatterNeverPicksTheLastOfSeveralLines) {
    // With several lines the last is never drawn: two lines always give the first, three give
    // either of the first two. A single line is the exception and is played itself.
    const ChatterCase cases[] = {
        {{"Audio/LineA", "Audio/LineB"}, {"Audio/LineA"}},
        {{"Audio/LineC", "Audio/LineA", "Audio/LineB"}, {"Audio/LineC", "Audio/LineA"}},
        {{"Audio/LineB"}, {"Audio/LineB"}},
    };
    for (const ChatterCase& c : cases) {
        SCOPED_TRACE(c.lines.size());
        std::vector<engine::AudioClipRef> lines;
        for (const char* l : c.lines) lines.push_back(clip(l));
        TeacherDialogueHandler* t = addTeacher(lines);
        std::set<std::string> heard;
        // Two minutes hold many cycles, enough for both candidates of the three-line case to turn
        // up.
        for (auto& h : listen(120)) heard.insert(h.clip);
        EXPECT_EQ(heard, c.heard);
        t->StopDialoguePlayer();
        e.destroy(t->object());
    }
}

// A level with lines of its own opens with its opening line once, then chatters only
// among its own; the next level opens with its own again.
TEST_F(TeacherDialogueHandlerTest, ALevelsOwnLinesOpenItAndAreAllItChattersAbout) {
    addTeacher({clip("Audio/LineA"), clip("Audio/LineB")});
    auto* level = e.createObject("Level9").addComponent<LevelLines>();
    level->opening = clip("Audio/LineC");
    level->idle = {clip("Audio/LineB")};
    // Still behind the loading panel: nothing yet.
    level->object().setActive(false);
    // Ten seconds is longer than the longest first pause of 4 s, so the silence comes from the
    // inactive level and not from waiting. The teacher's own lines must not fill in either.
    EXPECT_TRUE(listen(10).empty());
    level->object().setActive(true);
    auto heard = listen(60);
    ASSERT_GE(heard.size(), 4u);
    EXPECT_EQ(heard[0].clip, "Audio/LineC");
    for (std::size_t i = 1; i < heard.size(); ++i) EXPECT_EQ(heard[i].clip, "Audio/LineB") << i;

    e.destroy(level->object());
    auto* next = e.createObject("Level10").addComponent<LevelLines>();
    next->opening = clip("Audio/LineA");
    heard = listen(20);
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[0].clip, "Audio/LineA");
}

TEST_F(TeacherDialogueHandlerTest, EachCycleIsAPauseTheLineAndTwoSeconds) {
    addTeacher({clip("Audio/LineA"), clip("Audio/LineB")});
    // The first pause is counted from the component's first frame, which is one frame later than
    // now.
    const double start = e.time().time() + 1.0 / 60;  // its first frame
    auto heard = listen(60);
    ASSERT_GE(heard.size(), 7u);
    EXPECT_GE(heard[0].at - start, 2 - kSlack);
    EXPECT_LE(heard[0].at - start, 4 + kSlack);
    const double line = 1.5;
    for (std::size_t i = 1; i < heard.size(); ++i) {
        double gap = heard[i].at - heard[i - 1].at;
        // From one start to the next lie the line (1.5 s), the rest (2 s) and a new pause (2 to 4
        // s), so the gap is between 5.5 and 7.5 s.
        EXPECT_GE(gap, line + 2 + 2 - kSlack) << i;
        EXPECT_LE(gap, line + 2 + 4 + kSlack) << i;
    }
}

TEST_F(TeacherDialogueHandlerTest, RefusedLinesKeepTheCycleGoing) {
    standIn(S::PAUSED);
    TeacherDialogueHandler* t = addTeacher({clip("Audio/LineA"), clip("Audio/LineB")});
    EXPECT_TRUE(listen(30).empty());
    EXPECT_TRUE(t->isChattering());
    standIn(S::GAMEPLAY);
    // Long enough for a cycle already under way on a refused line to finish (1.5 + 2), then the
    // longest pause (4), with 4 s to spare.
    auto heard = listen(1.5 + 2 + 4 + 4);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0].clip, "Audio/LineA");
}

TEST_F(TeacherDialogueHandlerTest, PlayDialogueTakesOnlyIndicesInRange) {
    TeacherDialogueHandler* t = addTeacher({clip("Audio/LineA"), clip("Audio/LineB")}, false);
    frames(1);
    // For two lines the valid indices are 0 and 1, so -1 and 2 are the nearest misses on either
    // side.
    for (int bad : {-1, 2, 40}) {
        t->PlayDialogue(bad);
        frames(1);
        EXPECT_FALSE(sounds.dialogue->isPlaying()) << bad;
    }
    t->PlayDialogue(1);
    frames(1);
    EXPECT_EQ(mainClip(*sounds.dialogue), "Audio/LineB");
}

TEST_F(TeacherDialogueHandlerTest, WithoutAutomaticChatterOneRequestIsOneCycle) {
    TeacherDialogueHandler* t = addTeacher({clip("Audio/LineA"), clip("Audio/LineB")}, false);
    frames(1);
    EXPECT_FALSE(t->isChattering());
    t->PlayRandomDialogue();
    // This request arrives during the first cycle and is dropped, not queued, so only one line is
    // heard.
    t->PlayRandomDialogue();
    auto heard = listen(40);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(t->isChattering());
    // The finished cycle cleared its handle, so another request is honoured.
    t->PlayRandomDialogue();
    EXPECT_EQ(listen(10).size(), 1u);
}

TEST_F(TeacherDialogueHandlerTest, StopCutsTheLineAndEndsTheChatterForGood) {
    TeacherDialogueHandler* t = addTeacher({clip("Audio/LineB"), clip("Audio/LineA")});
    while (!sounds.dialogue->isPlaying()) frames(1);
    // The line has started but not finished, so the stop must cut it short and not just prevent
    // the next one.
    frames(10);
    t->StopDialoguePlayer();
    EXPECT_FALSE(sounds.dialogue->isPlaying());
    EXPECT_FALSE(t->isChattering());
    t->PlayRandomDialogue();
    EXPECT_FALSE(t->isChattering());
    EXPECT_TRUE(listen(30).empty());

    // Stopped before it ever chattered: still for good.
    TeacherDialogueHandler* quiet = addTeacher({clip("Audio/LineA")}, false);
    frames(1);
    quiet->StopDialoguePlayer();
    quiet->PlayRandomDialogue();
    EXPECT_TRUE(listen(10).empty());
}

}  // namespace
