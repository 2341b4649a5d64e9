#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

const fs::path kLevels = fs::path(PH_TEST_FIXTURES) / ".." / ".." / "data" / "Levels";

// The objective line the HUD shows at the start: the handler's in the newer
// family, the level record's in the older one.
std::string objectiveOf(const json& level) {
    for (const json& c : level.value("components", json::array())) {
        const std::string type = c.value("type", "");
        if (type == "LevelHandler" || type == "LevelData") return c.value("objectiveText", "");
    }
    return {};
}

TEST(LevelObjectives, EveryLevelTemplateTellsThePlayerWhatToDo) {
    int templates = 0;
    for (const auto& entry : fs::directory_iterator(kLevels)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path());
        const std::string objective = objectiveOf(json::parse(in));
        EXPECT_FALSE(objective.empty());
        // One line on the HUD's panel at its font.
        EXPECT_LE(objective.size(), 46u) << objective;
        ++templates;
    }
    EXPECT_GT(templates, 0);
}

}  // namespace
