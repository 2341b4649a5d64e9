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

struct HintCase {
    const char* name;
    int level;         // the player's saved level
    const char* pin;   // the first move of its intended solution
    int coins;         // the player's coins on the way in
    const char* pays;  // the steps between the tap of the hint button and the marker
    int coinsAfter;
};

class HintButton : public ::testing::TestWithParam<HintCase> {};

// A player asks for a hint: it is paid for with coins or, short of them, with
// a rewarded advert; a numbered marker then stands by the pin to pull and goes once it
// is pulled, and the request is in the analytics store. A second hint in the same level
// is free.
TEST_P(HintButton, PaysOnceAndMarksTheNextMove) {
    const HintCase& c = GetParam();
    TempDirectory dir;
    {
        engine::PreferenceStore prefs(dir.path() / "prefs.sqlite");
        prefs.setInt("Coins", c.coins);
        prefs.setInt("Level", c.level);
    }
    const fs::path script = dir.path() / "hint.txt";
    std::ofstream(script) << "wait-consent-form consent 10\nconsent-accept\n"
                          << "wait-active MainMenuHandler 30\nwait-real 2\n"
                          << "tap Canvas/BottomBar/PlayButton\nwait-state GAMEPLAY 10\n"
                          << "wait-active LevelCanvas/Overlay 10\nwait-inactive LevelCanvas/Overlay 5\n"
                          << "wait 1\nassert-active HUD/HintMarker false\n"
                          << "tap HUD/HintButton\n"
                          << c.pays << "wait-active HUD/HintMarker 5\n"
                          << "wait-event Gameplay:Hint 5\n"
                          << "assert-pref int Coins " << c.coinsAfter << "\n"
                          << "tap HUD/HintButton\nwait 0.5\nassert-ad-showing false\n"
                          << "assert-pref int Coins " << c.coinsAfter << "\n"
                          << "assert-active HUD/HintMarker true\n"
                          << "tap " << c.pin << "\nwait-inactive HUD/HintMarker 3\n";
    GameRun r = runGame("--headless --quiet --data-dir " + dir.path().string() + " --script " +
                        script.string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("(failed)"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Players, HintButton,
    ::testing::Values(HintCase{"WithCoins", 1, "Level1/HivePin", 100, "", 70},
                      HintCase{"WithTooFewCoins", 1, "Level1/HivePin", 29,
                               "wait-ad-showing rewarded 10\nad-watch\nwait-ad-gone 10\n", 29},
                      // The older family names its solution on its LevelData.
                      HintCase{"InAnOlderLevel", 18, "Level18/RemotePin", 30, "", 0}),
    [](const ::testing::TestParamInfo<HintCase>& i) { return i.param.name; });

}  // namespace
