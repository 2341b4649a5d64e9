#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "FromTheSplash.h"

namespace {

struct StarsCase {
    const char* name;
    const char* play;  // what the player does on level 1 once it shows
    const char* ends;  // the state it ends in
    const char* saved; // the star records afterwards
};

class LevelOneStars : public ::testing::TestWithParam<StarsCase> {};

// Stars say how the level went: a clean first win earns three and the popup lights three;
// a win after a hint earns two; a loss is remembered against the next win.
TEST_P(LevelOneStars, SayHowTheLevelWasWon) {
    const StarsCase& c = GetParam();
    TempDirectory dir;
    GameRun r = playFromTheSplash(dir, 100, 1,
                                  std::string(c.play) + "wait-state " + c.ends + " 20\nwait 1\n" +
                                      c.saved);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("(failed)"), std::string::npos) << r.out;
}

// The level map shows what the best win earned: after a win with a hint, level 1's tile holds
// two of its three stars lit and the next level's tile, now current, no row of stars.
TEST(LevelSelectionStars, ShowTheBestWinOfEachFinishedLevel) {
    TempDirectory dir;
    std::string tileStars = "assert-active LevelSelectionPopup/Levels/Level1/EarnedStars true\n"
                            "assert-active LevelSelectionPopup/Levels/Level2/EarnedStars false\n";
    for (int tile = 1; tile <= 2; ++tile)
        for (int star = 1; star <= 3; ++star)
            tileStars += "assert-active LevelSelectionPopup/Levels/Level" + std::to_string(tile) +
                         "/EarnedStars/Star" + std::to_string(star) +
                         (tile == 1 && star <= 2 ? " true\n" : " false\n");
    GameRun r = playFromTheSplash(
        dir, 100, 1,
        "tap HUD/HintButton\nwait-active HUD/HintMarker 2\ntap Level1/HivePin\n"
        "wait-state LEVEL_COMPLETE 20\nwait-active LevelCompletePopup/ContinueParent/HomeButton 5\n"
        "tap LevelCompletePopup/ContinueParent/HomeButton\nwait-state MAINMENU 20\nwait-ad-gone 10\n"
        "wait-active Canvas/WelcomePopup/ContinueButton 5\ntap Canvas/WelcomePopup/ContinueButton\n"
        "wait-frames 2\ntap Canvas/BottomBar/LevelsButton\nwait-state LEVEL_SELECTION 5\n"
        "wait-active LevelSelectionPopup/Levels/Level29 2\nwait-frames 2\n" +
            tileStars);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("(failed)"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Players, LevelOneStars,
    ::testing::Values(
        StarsCase{"CleanFirstTry", "tap Level1/HivePin\n", "LEVEL_COMPLETE",
                  "assert-pref int Stars1 3\n"},
        StarsCase{"WithAHint", "tap HUD/HintButton\nwait-active HUD/HintMarker 2\ntap Level1/HivePin\n",
                  "LEVEL_COMPLETE", "assert-pref int Stars1 2\nassert-pref int StarsHint1 1\n"},
        StarsCase{"Lost", "tap Level1/PotPin\n", "LEVEL_FAILED",
                  "assert-pref int StarsLost1 1\n"}),
    [](const ::testing::TestParamInfo<StarsCase>& i) { return i.param.name; });

}  // namespace
