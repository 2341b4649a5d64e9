#include "app/WholeGameScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GameBinary.h"
#include "services/AnalyticsEventStore.h"
#include "support/TempDirectory.h"
#include "support/TextFiles.h"

namespace fs = std::filesystem;

namespace {

// A data folder with only the templates and solution scripts named.
void writeLevel(const fs::path& root, int number, bool legacy) {
    fs::create_directories(root / "Levels");
    fs::create_directories(root / "Scripts");
    std::ofstream(root / "Levels" / ("Level" + std::to_string(number) + ".json"))
        << R"({"name": "Level)" << number << R"(", "components": [{"type": ")"
        << (legacy ? "GameManager_Old" : "LevelHandler") << R"("}]})";
    std::ofstream(root / "Scripts" / ("Level" + std::to_string(number) + "-solution.txt"))
        << "# Level " << number << "\nassert-pref int Level 2\nassert-active Level" << number
        << "/Tutorial true\ntap Level" << number << "/Pin\ninclude Steps/Win.txt\n";
}

// Each level plays the template the spawner would load: the order's, else the level's own,
// else the first.
TEST(WholeGameScript, EachLevelPlaysTheTemplateTheSpawnerLoadsForIt) {
    TempDirectory dir;
    for (int t : {1, 2, 5, 15, 23}) writeLevel(dir.path(), t, t == 15);
    std::string error;
    const auto levels = WholeGameScript::levels(dir.path(), error);
    ASSERT_EQ(levels.size(), 29u) << error;
    const struct {
        int level, templateNumber;
        bool legacy;
    } cases[] = {{1, 1, false}, {2, 2, false},  {3, 1, false},  {4, 23, false},  {5, 5, false},
                 {6, 5, false}, {14, 1, false}, {15, 15, true}, {23, 23, false}, {29, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const auto& l = levels[static_cast<std::size_t>(c.level - 1)];
        EXPECT_EQ(l.level, c.level);
        EXPECT_EQ(l.templateNumber, c.templateNumber);
        EXPECT_EQ(l.legacy, c.legacy);
        EXPECT_EQ(l.solution.filename(),
                  "Level" + std::to_string(c.templateNumber) + "-solution.txt");
    }

    // Every play keeps the solution's moves; the tutorial hint is checked on the first level
    // only, and the solution's saved-level check nowhere (the scenario checks its own).
    std::ostringstream script;
    ASSERT_TRUE(WholeGameScript::write(dir.path(), script, error)) << error;
    const std::string text = script.str();
    int firstTemplate = 0;
    for (const auto& l : levels) firstTemplate += l.templateNumber == 1;
    EXPECT_EQ(countOccurrences(text, "tap Level1/Pin\n"), firstTemplate);
    EXPECT_EQ(countOccurrences(text, "/Tutorial true\n"), 1);
    EXPECT_EQ(text.find("assert-pref int Level 2\ntap"), std::string::npos);
    // Included steps are found beside the solution, not beside the scenario.
    EXPECT_EQ(countOccurrences(
                  text, "include " + (dir.path() / "Scripts" / "Steps" / "Win.txt").string()),
              29);
}

TEST(WholeGameScript, AMissingSolutionScriptIsNamed) {
    TempDirectory dir;
    writeLevel(dir.path(), 1, false);
    writeLevel(dir.path(), 8, false);
    fs::remove(dir.path() / "Scripts" / "Level8-solution.txt");
    std::string error;
    EXPECT_TRUE(WholeGameScript::levels(dir.path(), error).empty());
    EXPECT_NE(error.find("Level8-solution.txt for level 8"), std::string::npos) << error;
    std::ostringstream script;
    EXPECT_FALSE(WholeGameScript::write(dir.path(), script, error));
}

}  // namespace
