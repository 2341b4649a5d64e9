#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../app/GameBinary.h"
#include "support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

const fs::path kScenarios =
    fs::path(PH_TEST_FIXTURES) / ".." / ".." / "data" / "Scripts" / "Scenarios";
// Where the scripts put their pictures when a person runs them.
const std::string kShotsDir = "/tmp/scenario/";

int runGame(const std::string& args, std::string& out) {
    GameRun r = ::runGame(args);
    out += r.out;
    return r.status;
}

// A copy of a scenario that draws its pictures into `shots` and still finds the scripts it
// includes; the pictures it names are added to `pictures`.
fs::path localCopy(const fs::path& script, const fs::path& into, const fs::path& shots,
                   std::vector<fs::path>& pictures) {
    std::ifstream in(script);
    std::ostringstream copy;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("include ", 0) == 0) {
            line = "include " + (script.parent_path() / line.substr(8)).string();
        } else if (line.rfind("screenshot " + kShotsDir, 0) == 0) {
            fs::path picture = shots / line.substr(11 + kShotsDir.size());
            pictures.push_back(picture);
            line = "screenshot " + picture.string();
        }
        copy << line << "\n";
    }
    fs::path out = into / script.filename();
    std::ofstream(out) << copy.str();
    return out;
}

// "script: 12 of 12 steps done" with both numbers equal.
bool allStepsDone(const std::string& out) {
    static const std::regex done(R"(script: (\d+) of (\d+) steps done\n)");
    std::smatch m;
    return std::regex_search(out, m, done) && m[1] == m[2];
}

// Three starts of the game on one data directory, each a run of its own, as a player who
// closes the game and opens it again: consent, menus, two levels with their result popups and
// adverts, then what the next starts remember.
TEST(ScenarioScripts, ThreeStartsOnOneDataDirectoryPlayThrough) {
    TempDirectory dir;
    const fs::path data = dir.path() / "data", shots = dir.path() / "shots";
    fs::create_directories(data);
    std::vector<fs::path> pictures;
    for (const char* name : {"first-start.txt", "second-start.txt", "third-start.txt"}) {
        SCOPED_TRACE(name);
        fs::path script = localCopy(kScenarios / name, dir.path(), shots, pictures);
        std::string out;
        int rc = runGame(
            "--headless --quiet --data-dir " + data.string() + " --script " + script.string(), out);
        // Each start builds on what the one before left in the data directory.
        ASSERT_EQ(rc, 0) << out;
        ASSERT_TRUE(allStepsDone(out)) << out;
    }
    // The analytics service would have dropped nothing of what the three runs sent.
    std::string events;
    ASSERT_EQ(runGame("events --data-dir " + data.string(), events), 0) << events;
    EXPECT_NE(events.find(" 0 flagged"), std::string::npos) << events;
    EXPECT_FALSE(pictures.empty());
    for (const fs::path& picture : pictures)
        EXPECT_TRUE(fs::is_regular_file(picture) && fs::file_size(picture) > 0) << picture;
}

// The store and the style shop over two starts: refused and pending payments, "No ads", a
// pending pack that clears while the game is closed, and styles bought with its coins.
TEST(ScenarioScripts, TheStoreAndTheStyleShopAcrossARestart) {
    TempDirectory dir;
    const fs::path data = dir.path() / "data", shots = dir.path() / "shots";
    fs::create_directories(data);
    std::vector<fs::path> pictures;
    for (const char* name : {"store-first-start.txt", "store-second-start.txt"}) {
        SCOPED_TRACE(name);
        fs::path script = localCopy(kScenarios / name, dir.path(), shots, pictures);
        std::string out;
        int rc = runGame("--headless --quiet --consent-region other --data-dir " + data.string() +
                             " --script " + script.string(),
                         out);
        ASSERT_EQ(rc, 0) << out;
        ASSERT_TRUE(allStepsDone(out)) << out;
    }
    std::string events;
    ASSERT_EQ(runGame("events --data-dir " + data.string(), events), 0) << events;
    EXPECT_NE(events.find(" 0 flagged"), std::string::npos) << events;
}

// The back key on every screen of a session: the menu asks to quit, before a level and after.
TEST(ScenarioScripts, TheBackKeyOnEveryScreen) {
    TempDirectory dir;
    std::string out;
    int rc = runGame("--headless --quiet --consent-region other --data-dir " + dir.path().string() +
                         " --script " + (kScenarios / "back-key.txt").string(),
                     out);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_TRUE(allStepsDone(out)) << out;
}

}  // namespace
