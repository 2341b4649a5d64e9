/*
 * Plays a scenario script through the game binary, with saved progress and a remote configuration
 * prepared in a temporary folder, and judges the run by its exit status and its count of finished
 * steps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "../app/GameBinary.h"
#include "engine/data/PreferenceStore.h"
#include "support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

const fs::path kScenarios =
    fs::path(PH_TEST_FIXTURES) / ".." / ".." / "data" / "Scripts" / "Scenarios";

// A player who has reached level 29, whose remote order sends level 29 to template 19 (the
// order's last entry is never read, hence the 1 after it).
TEST(LegacyLevelScenario, WinningTheLastLevelRecordsItAndLeadsToLevelOne) {
    TempDirectory dir;
    {
        // The inner scope closes the store before the game starts on the same data folder.
        engine::PreferenceStore prefs(dir.path() / "prefs.sqlite");
        prefs.setInt("Level", 29);
    }
    const fs::path remote = dir.path() / "remote.json";
    // The first list holds 15 entries, so level 29 is the 14th entry of the second, 19.
    std::ofstream(remote) << R"({"LvlSequence1":"1,2,3,23,4,5,6,7,8,9,10,11,12,13,14,",)"
                          << R"("LvlSequence2":"15,16,17,18,19,20,21,22,24,25,26,27,28,19,1"})";
    GameRun r = runGame("--headless --quiet --consent-region other --data-dir " +
                        dir.path().string() + " --remote-config " + remote.string() +
                        " --script " + (kScenarios / "legacy-last-level.txt").string());
    EXPECT_EQ(r.status, 0) << r.out;
    static const std::regex done(R"(script: (\d+) of (\d+) steps done\n)");
    std::smatch m;
    // Equal numbers, as in "12 of 12", show that the script reached its end.
    EXPECT_TRUE(std::regex_search(r.out, m, done) && m[1] == m[2]) << r.out;
}

}  // namespace
