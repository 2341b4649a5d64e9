#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../app/GameBinary.h"
#include "engine/data/PreferenceStore.h"
#include "support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

const fs::path kScripts = fs::path(PH_TEST_FIXTURES) / ".." / ".." / "data" / "Scripts";

struct LevelScript {
    int templateNumber;
    int level;  // the player's level that reaches the template
    std::string script;
    std::string finalState;
};

// "Level23-solution.txt" names its case Level23_solution.
std::string caseName(const ::testing::TestParamInfo<LevelScript>& info) {
    std::string name = info.param.script;
    name = name.substr(0, name.find('.'));
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

// Template 14 is the default order's last entry, which is never read: only a remote order
// with one more entry reaches it, sending level 15 there.
constexpr int kRemoteOnlyTemplate = 14;
constexpr int kRemoteOnlyLevel = 15;

// The player's level that the level order sends to a template.
int levelForTemplate(int templateNumber) {
    if (templateNumber == kRemoteOnlyTemplate) return kRemoteOnlyLevel;
    if (templateNumber == 23) return 4;
    if (templateNumber >= 4 && templateNumber <= 13) return templateNumber + 1;
    return templateNumber;
}

// Every LevelN-solution.txt and LevelN-failing.txt under data/Scripts, and every
// LevelN-solution-WAY.txt or LevelN-failing-WAY.txt: another way to the same end.
std::vector<LevelScript> levelScripts() {
    std::vector<LevelScript> out;
    for (const auto& entry : fs::directory_iterator(kScripts)) {
        const std::string name = entry.path().filename().string();
        int number = 0;
        char kind[16] = {};
        if (std::sscanf(name.c_str(), "Level%d-%15[a-z].txt", &number, kind) != 2) continue;
        const std::string k = kind;
        if (k != "solution" && k != "failing") continue;
        out.push_back({number, levelForTemplate(number), name,
                       k == "solution" ? "LEVEL_COMPLETE" : "LEVEL_FAILED"});
    }
    std::sort(out.begin(), out.end(),
              [](const LevelScript& a, const LevelScript& b) { return a.script < b.script; });
    return out;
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

// What the speech bubble logs when every place it could take hides an open move, a
// character or the HUD: while a solution plays, the player would lose sight of it.
constexpr const char* kBubbleHides = "Speech bubble: no clear place";

// Solutions whose bubble still finds no clear place: 23, where Miss Grove stands on the
// lift inside its own drag, and 28, where the line lands between the gate pin and the
// wardrobe. Take one off once it is mended; the test says when one passes already.
constexpr std::array kBubbleStillHides = {23, 28};

class LevelScripts : public ::testing::TestWithParam<LevelScript> {};

// Every level is winnable and losable from the picture: its solution reaches the
// level-complete state and its failing script the level-failed one.
TEST_P(LevelScripts, PlayedHeadlessEndsInTheExpectedState) {
    const LevelScript& s = GetParam();
    TempDirectory dir;
    std::string out;
    int rc = 0;
    if (s.templateNumber == kRemoteOnlyTemplate) {
        // A remote order arrives in real time, so this run starts at the splash like a player
        // whose saved level is 15, and plays the script once the order has come.
        {
            engine::PreferenceStore prefs(dir.path() / "prefs.sqlite");
            prefs.setInt("Level", kRemoteOnlyLevel);
        }
        const fs::path remote = dir.path() / "remote.json";
        std::ofstream(remote) << R"({"LvlSequence2":"9,10,11,12,13,14,1"})";
        const fs::path script = dir.path() / "through-remote-order.txt";
        std::ofstream(script) << "wait-active MainMenuHandler 30\nwait-real 2\n"
                              << "assert-utilities LevelNoVarient2 9,10,11,12,13,14,1\n"
                              << "tap Canvas/BottomBar/PlayButton\nwait-state GAMEPLAY 10\n"
                              << "include " << (kScripts / s.script).string() << "\n"
                              << "assert-fluids-in-house\n";
        rc = runGame("--headless --verbose --consent-region other --data-dir " + dir.path().string() +
                         " --remote-config " + remote.string() + " --script " + script.string(),
                     out);
    } else {
        // After the script's outcome, what it poured or lit is still inside the house.
        const fs::path script = dir.path() / "and-the-house.txt";
        std::ofstream(script) << "include " << (kScripts / s.script).string()
                              << "\nassert-fluids-in-house\n";
        rc = runGame("--headless --verbose --scene Scenes/MainGame --level " +
                         std::to_string(s.level) + " --data-dir " + dir.path().string() +
                         " --script " + script.string(),
                     out);
    }
    EXPECT_EQ(rc, 0) << out;
    EXPECT_EQ(topState(out), s.finalState) << out;
    EXPECT_EQ(out.find("(failed)"), std::string::npos) << out;
    if (s.finalState == "LEVEL_COMPLETE") {
        const bool listed = std::find(kBubbleStillHides.begin(), kBubbleStillHides.end(),
                                      s.templateNumber) != kBubbleStillHides.end();
        EXPECT_EQ(out.find(kBubbleHides) != std::string::npos, listed)
            << (listed ? "mended: take it off kBubbleStillHides\n" : "") << out;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScripts, ::testing::ValuesIn(levelScripts()), caseName);

}  // namespace
