#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameBinary.h"
#include "engine/data/PreferenceStore.h"
#include "support/TempDirectory.h"

namespace fs = std::filesystem;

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
    {
        engine::PreferenceStore prefs(dir.path() / "prefs.sqlite");
        prefs.setInt("Coins", 100);
    }
    const fs::path script = dir.path() / "stars.txt";
    std::ofstream(script) << "wait-consent-form consent 10\nconsent-accept\n"
                          << "wait-active MainMenuHandler 30\nwait-real 2\n"
                          << "tap Canvas/BottomBar/PlayButton\nwait-state GAMEPLAY 10\n"
                          << "wait-active LevelCanvas/Overlay 10\nwait-inactive LevelCanvas/Overlay 5\n"
                          << "wait 1\n" << c.play << "wait-state " << c.ends << " 20\nwait 1\n"
                          << c.saved;
    GameRun r = runGame("--headless --quiet --data-dir " + dir.path().string() + " --script " +
                        script.string());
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
