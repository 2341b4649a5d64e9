#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "FromTheSplash.h"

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
    GameRun r = playFromTheSplash(
        dir, c.coins, c.level,
        std::string("assert-active HUD/HintMarker false\ntap HUD/HintButton\n") + c.pays +
            "wait-active HUD/HintMarker 5\nwait-event Gameplay:Hint 5\n" +
            "assert-pref int Coins " + std::to_string(c.coinsAfter) + "\n" +
            "tap HUD/HintButton\nwait 0.5\nassert-ad-showing false\n" +
            "assert-pref int Coins " + std::to_string(c.coinsAfter) + "\n" +
            "assert-active HUD/HintMarker true\n" + "tap " + c.pin +
            "\nwait-inactive HUD/HintMarker 3\n");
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
