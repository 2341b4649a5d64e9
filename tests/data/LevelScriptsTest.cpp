#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../app/GameBinary.h"
#include "support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

const fs::path kScripts = fs::path(PH_TEST_FIXTURES) / ".." / ".." / "data" / "Scripts";

struct LevelScript {
    int level;
    const char* script;
    const char* finalState;
};

// "Level1-solution.txt" names its case Level1_solution.
std::string caseName(const ::testing::TestParamInfo<LevelScript>& info) {
    std::string name = info.param.script;
    name = name.substr(0, name.find('.'));
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

int runGame(const std::string& args, std::string& out) {
    GameRun r = ::runGame(args);
    out += r.out;
    return r.status;
}

// The top of the state stack, as the run's summary line prints it.
std::string topState(const std::string& out) {
    const std::string mark = "state stack: [";
    auto from = out.rfind(mark);
    if (from == std::string::npos) return "";
    from += mark.size();
    std::string stack = out.substr(from, out.find(']', from) - from);
    auto comma = stack.rfind(", ");
    return comma == std::string::npos ? stack : stack.substr(comma + 2);
}

class LevelScripts : public ::testing::TestWithParam<LevelScript> {};

// Every level is winnable and losable from the picture: its solution reaches the
// level-complete state and its failing script the level-failed one.
TEST_P(LevelScripts, PlayedHeadlessEndsInTheExpectedState) {
    const LevelScript& s = GetParam();
    TempDirectory dir;
    std::string out;
    int rc = runGame("--headless --quiet --scene Scenes/MainGame --level " +
                         std::to_string(s.level) + " --data-dir " + dir.path().string() +
                         " --script " + (kScripts / s.script).string(),
                     out);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_EQ(topState(out), s.finalState) << out;
    EXPECT_EQ(out.find("(failed)"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScripts,
                         ::testing::Values(LevelScript{1, "Level1-solution.txt", "LEVEL_COMPLETE"},
                                           LevelScript{1, "Level1-failing.txt", "LEVEL_FAILED"},
                                           LevelScript{2, "Level2-solution.txt", "LEVEL_COMPLETE"},
                                           LevelScript{2, "Level2-failing.txt", "LEVEL_FAILED"},
                                           LevelScript{3, "Level3-solution.txt", "LEVEL_COMPLETE"},
                                           LevelScript{3, "Level3-failing.txt", "LEVEL_FAILED"}),
                         caseName);

}  // namespace
