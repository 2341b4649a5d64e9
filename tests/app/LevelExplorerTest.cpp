#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameBinary.h"
#include "support/TempDirectory.h"
#include "support/TextFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(PH_TEST_FIXTURES) / ".." / ".." / "data";

// Every data/Levels/LevelN.json, by N.
std::vector<int> levelTemplates() {
    std::vector<int> out;
    for (const auto& entry : fs::directory_iterator(kData / "Levels")) {
        int n = 0;
        if (std::sscanf(entry.path().filename().string().c_str(), "Level%d.json", &n) == 1 &&
            entry.path().extension() == ".json")
            out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string caseName(const ::testing::TestParamInfo<int>& info) {
    return "Level" + std::to_string(info.param);
}

class EveryLevelTemplate : public ::testing::TestWithParam<int> {};

// Templates the explorer still finds a win by an order they do not mean, each waiting for
// its mend (16: the loose plank tapped in the same breath as the pins, so the feathers
// land before Miss Grove reaches the children). Take one off as it is mended; the test
// says when one passes already.
const std::vector<int> kStillToMend = {16};

// No template lands with a soft-lock, a win its author did not mean, or an intended
// order that loses at one of its gaps; and each says what it means.
TEST_P(EveryLevelTemplate, EndsInAnOutcomeWhateverThePlayerDoes) {
    TempDirectory dir;
    GameRun r = runGame("explore --template " + std::to_string(GetParam()) +
                        " --jobs 2 --data-dir " + dir.path().string());
    EXPECT_NE(r.out.find("\ndifficulty "), std::string::npos) << r.out;
    if (std::find(kStillToMend.begin(), kStillToMend.end(), GetParam()) != kStillToMend.end()) {
        EXPECT_EQ(r.status, 2) << "mended: take it off kStillToMend\n" << r.out;
        return;
    }
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(" 0 reported, 0 could not be played"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Templates, EveryLevelTemplate, ::testing::ValuesIn(levelTemplates()),
                         caseName);

void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

struct BrokenLevel3 {
    const char* name;
    std::vector<std::pair<std::string, std::string>> edits;
    const char* reported;
    int status = 2;  // some run reported; 1: the level could not be played
};

class ExplorerOnABrokenLevel : public ::testing::TestWithParam<BrokenLevel3> {};

// The explorer finds what a player would: level 3 as it stood when Milo could set off
// before the slingshot landed (it then held him forever), and a win by an order the
// level does not name.
TEST_P(ExplorerOnABrokenLevel, ReportsTheRun) {
    TempDirectory root;
    fs::copy(kData, root.path() / "data", fs::copy_options::recursive);
    const fs::path level = root.path() / "data" / "Levels" / "Level3.json";
    std::string text = readTextFile(level);
    for (const auto& [from, to] : GetParam().edits) replaceOnce(text, from, to);
    std::ofstream(level) << text;

    GameRun r = runGame("explore --level 3 --gaps 0.1 --jobs 2 --data-root " +
                        (root.path() / "data").string() + " --data-dir " +
                        (root.path() / "saves").string());
    EXPECT_EQ(r.status, GetParam().status) << r.out;
    EXPECT_NE(r.out.find(GetParam().reported), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExplorerOnABrokenLevel,
    ::testing::Values(
        BrokenLevel3{"MiloSneaksBeforeTheSlingshotLands",
                     {{"\"delayTime\": 1.5,", "\"delayTime\": 0.6,"}},
                     "no outcome: gap 0.1 s: tap SlingPin, tap GatePin: no outcome 20 s after "
                     "the last move"},
        BrokenLevel3{"WinByAnotherOrder",
                     {{"\"intendedSolutions\": [\"tap SlingPin, tap GatePin\"]",
                       "\"intendedSolutions\": [\"tap GatePin\"]"}},
                     "unintended win: gap 0.1 s: tap SlingPin, tap GatePin"},
        BrokenLevel3{"TemplateThatDoesNotLoad",
                     {{"\"type\": \"LevelHandler\",", "\"type\": \"LevelHandler\",,"}},
                     "did not load; the game played Levels/Level1",
                     1},
        BrokenLevel3{"NoIntendedSolution",
                     {{"\"intendedSolutions\": [\"tap SlingPin, tap GatePin\"],", ""}},
                     "intent: the level names no intended solution"},
        BrokenLevel3{"IntendedOrderThatLoses",
                     {{"\"intendedSolutions\": [\"tap SlingPin, tap GatePin\"]",
                       "\"intendedSolutions\": [\"tap SlingPin, tap GatePin\", "
                       "\"tap SlingPin, tap FloorPin, tap GatePin\"]"}},
                     "intent: intended solution loses: gap 0.1 s: tap SlingPin, tap FloorPin, "
                     "tap GatePin"},
        // Meant for other gaps only, the order is not held to this one; never played at a
        // gap it is meant for, it is reported.
        BrokenLevel3{"IntendedOrderNeverPlayedAtItsGap",
                     {{"\"intendedSolutions\": [\"tap SlingPin, tap GatePin\"]",
                       "\"intendedSolutions\": [\"tap SlingPin, tap GatePin\", "
                       "\"tap SlingPin, tap FloorPin, tap GatePin; gaps 2\", "
                       "\"tap GatePin, tap SlingPin; gaps 0.1\"]"}},
                     "intent: intended solution never played: gap 0.1 s: tap GatePin, tap SlingPin"}),
    [](const ::testing::TestParamInfo<BrokenLevel3>& c) { return c.param.name; });

// The older family names its meant wins on its LevelData: level 22's fridge is the win,
// so naming only the tablecloth makes that win one the level does not mean.
TEST(ExplorerOnALegacyLevel, ReportsAWinByAnotherOrder) {
    TempDirectory root;
    fs::copy(kData, root.path() / "data", fs::copy_options::recursive);
    const fs::path level = root.path() / "data" / "Levels" / "Level22.json";
    std::string text = readTextFile(level);
    replaceOnce(text, "\"levelName\": \"FallingFridge\",",
                "\"levelName\": \"FallingFridge\", \"intendedSolutions\": [\"tap TablePin\"],");
    std::ofstream(level) << text;

    GameRun r = runGame("explore --level 22 --gaps 2 --jobs 2 --data-root " +
                        (root.path() / "data").string() + " --data-dir " +
                        (root.path() / "saves").string());
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("unintended win: gap 2 s: tap FridgePin"), std::string::npos) << r.out;
}

// Template 14's crow let out late, while Miss Grove still drips, lands on her head as it
// does early: the win it looks like.
TEST(ExplorerOnTheCrowLevel, ALateCrowStillWins) {
    TempDirectory dir;
    GameRun r = runGame("explore --template 14 --gaps 4 --list --jobs 2 --data-dir " +
                        dir.path().string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("LEVEL_COMPLETE: gap 4 s: tap BathPin, tap CagePin"), std::string::npos)
        << r.out;
}

// The page of every level: its figure, its start screenshot and the curve as a picture,
// here over two templates.
TEST(ExplorerReport, ShowsEachLevelsFigureStartAndTheCurve) {
    TempDirectory root;
    fs::copy(kData, root.path() / "data", fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(root.path() / "data" / "Levels"))
        if (entry.path().filename() != "Level1.json" && entry.path().filename() != "Level3.json")
            fs::remove(entry.path());
    const fs::path page = root.path() / "out" / "levels.html";
    fs::create_directories(page.parent_path());
    GameRun r = runGame("explore --all --report " + page.string() + " --gaps 0.1 --jobs 2 --data-root " +
                        (root.path() / "data").string() + " --data-dir " +
                        (root.path() / "saves").string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("    3         3         3.6      2  1 of 3"), std::string::npos) << r.out;
    const std::string html = readTextFile(page);
    for (const char* part : {"<td>Bee-hat Miss Grove; keep Milo safe</td><td>2.0</td>",
                             "<td>3.6</td>", "src=\"levels-files/level3.png\"",
                             "src=\"levels-files/curve.svg\""})
        EXPECT_NE(html.find(part), std::string::npos) << part << "\n" << html;
    const fs::path files = page.parent_path() / "levels-files";
    for (const char* shot : {"level1.png", "level3.png"}) {
        EXPECT_GT(fs::file_size(files / shot), 1000u) << shot;
        EXPECT_EQ(readTextFile(files / shot).substr(1, 3), "PNG") << shot;
    }
    const std::string svg = readTextFile(files / "curve.svg");
    EXPECT_NE(svg.find("<polyline points=\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("<circle"), std::string::npos) << svg;
    EXPECT_FALSE(fs::exists(files / "saves1"));
}

TEST(ExplorerCommandLine, NeedsALevel) {
    GameRun r = runGame("explore");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("explore needs --level N or --template N"), std::string::npos) << r.out;
}

}  // namespace
