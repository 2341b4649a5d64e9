/*
 * Checks which level template LevelSpawner picks, when it shows it and what it does if a template
 * cannot be used. The order of templates is a comma-separated text joined from two halves, and the
 * level number selects an entry in it. The mapping is tested directly on the static functions; the
 * other tests open the scene in a LevelRig and run past the loading wait. Level labels show the
 * selected level, even where another template stands in for it.
 */
#include "game/level/LevelSpawner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LevelRig.h"
#include "engine/ui/Text.h"

namespace {

// The two halves are joined as they stand, without a separator between them.
struct MappingCase {
    const char* firstHalf;
    const char* secondHalf;
    int level;
    int templateNumber;
};

// Default order unless told otherwise.
constexpr const char* kFirst = "1,2,3,23,4,5,6,7,8,";
// Template 23 is fourth in the joined order, so from level 5 to level 14 the template number is
// one less than the level: level 13 gets template 12. The nine entries of the first half and the
// six here make fifteen.
constexpr const char* kSecond = "9,10,11,12,13,14";

TEST(LevelSpawnerTest, LevelOrderMapsLevelsToTemplates) {
    const MappingCase cases[] = {
        {kFirst, kSecond, 1, 1},
        {kFirst, kSecond, 3, 3},
        {kFirst, kSecond, 4, 23},
        {kFirst, kSecond, 5, 4},
        {kFirst, kSecond, 13, 12},
        {kFirst, kSecond, 14, 13},
        // The last entry is never read: 15 entries serve levels 1 to 14 only.
        {kFirst, kSecond, 15, 15},
        {kFirst, kSecond, 23, 23},
        {kFirst, kSecond, 29, 29},
        // Entries are trimmed before they are read.
        {" 1 ,\t23 , 5,", "", 2, 23},
        // A first half without a trailing comma merges with the second.
        {"1,2", "3,4", 2, 23},
        // An order shorter than the level gives the level itself.
        {"1,2,", "", 3, 3},
        {"1,23", "", 2, 2},
        // Entries that are not decimal integers give the level itself.
        {"1,x,3,", "", 2, 2},
        {"1,,3,", "", 2, 2},
        {"1,2.5,3,", "", 2, 2},
        {"1,0x10,3,", "", 2, 2},
        {"1,99999999999,3,", "", 2, 2},
    };
    for (const auto& c : cases) {
        // Level n reads entry n - 1, unless that is the last entry or lies beyond the end. "1,2"
        // and "3,4" join to "1,23,4", so level 2 gets 23; in "1,23" the same 23 comes last, is not
        // read, and level 2 gets 2. 99999999999 does not fit a 32-bit integer and counts as no
        // number.
        const auto order = LevelSpawner::SplitOrder(std::string(c.firstHalf) + c.secondHalf, {','});
        EXPECT_EQ(LevelSpawner::TemplateNumberFor(c.level, order), c.templateNumber)
            << "order '" << c.firstHalf << c.secondHalf << "', level " << c.level;
    }
}

// Level 4 reads the fourth entry of the built-in order, which is 23, so this also shows that the
// mapping reaches the loaded object.
TEST(LevelSpawnerTest, DefaultOrderHasFifteenEntries) {
    LevelRig rig;
    Utilities::currentSelectedLevel = 4;
    rig.open();
    ASSERT_TRUE(rig.loaded);
    EXPECT_EQ(rig.spawner()->str, std::string(kFirst) + kSecond);
    EXPECT_EQ(rig.spawner()->splits.size(), 15u);
    ASSERT_TRUE(rig.spawner()->levelObject);
    EXPECT_EQ(rig.spawner()->levelObject->name(), "Level23");
}

TEST(LevelSpawnerTest, TemplateWaitsHiddenBehindTheLoadingPanel) {
    LevelRig rig;
    Utilities::currentSelectedLevel = 4;
    rig.open();
    LevelSpawner& spawner = *rig.spawner();
    engine::Object* teacher = rig.find("Characters/Teacher");

    rig.run(1);
    // The label is filled in during the wait and gives the selected level 4, not the template's
    // 23.
    EXPECT_EQ(rig.find("UI/LevelNo")->getComponent<engine::Text>()->text, "LEVEL 4");
    EXPECT_EQ(rig.find("UI/Overlay/LevelNo")->getComponent<engine::Text>()->text, "LEVEL 4");
    ASSERT_TRUE(spawner.levelObject);
    EXPECT_FALSE(spawner.levelObject->activeSelf());
    EXPECT_TRUE(spawner.loadingPanel->activeSelf());
    EXPECT_FALSE(spawner.OverlayObject->activeSelf());
    EXPECT_FALSE(spawner.isLevelStarted);
    EXPECT_FALSE(teacher->activeSelf()) << "the template placed characters before it was shown";

    // Frozen game time holds the wait.
    rig.engine->time().setTimeScale(0);
    rig.run(5);
    EXPECT_FALSE(spawner.isLevelStarted);
    rig.engine->time().setTimeScale(1);

    // With the first second this makes 3.1 s of game time. The five frozen seconds count for
    // nothing, as the wait goes by scaled time.
    rig.run(2.1);
    EXPECT_TRUE(spawner.isLevelStarted);
    EXPECT_FALSE(spawner.loadingPanel->activeSelf());
    EXPECT_TRUE(spawner.levelObject->activeSelf());
    EXPECT_TRUE(spawner.OverlayObject->activeSelf());
    EXPECT_TRUE(teacher->activeSelf());
}

TEST(LevelSpawnerTest, TheLevelsObjectiveLineComesUpWithTheLevelInEitherFamily) {
    const std::pair<int, const char*> cases[] = {
        {5, "Soak Miss Grove"}, {9, "Trip Miss Grove up"}, {1, nullptr}};
    for (auto [level, objective] : cases) {
        SCOPED_TRACE("level " + std::to_string(level));
        LevelRig rig;
        // With both halves empty there is no entry to read, so each level uses the template with
        // its own number.
        Utilities::LevelNoVarient = "";
        Utilities::LevelNoVarient2 = "";
        Utilities::currentSelectedLevel = level;
        rig.open();
        engine::Object* panel = rig.find("HUD/Objective");
        rig.run(1);
        EXPECT_FALSE(panel->activeSelf()) << "shown behind the loading panel";
        rig.run(2.1);
        ASSERT_TRUE(rig.spawner()->isLevelStarted);
        // Level 1 has no objective line, so its panel has to stay hidden after the level has
        // started as well.
        EXPECT_EQ(panel->activeSelf(), objective != nullptr);
        if (objective) {
            EXPECT_EQ(rig.find("HUD/Objective/Text")->getComponent<engine::Text>()->text, objective);
        }
    }
}

// `loaded` is the name of the template object that ends up in the scene, and `logLine` is a part
// of the message that explains the fallback.
struct FallbackCase {
    const char* order;
    int level;
    const char* loaded;
    const char* logLine;
};

// The template from the order is tried first, then the one with the level's own number, then
// Level1. An entry 99 for level 5 leads to Level5; level 30 with an empty order goes straight to
// Level30 and, as that does not load either, to Level1.
TEST(LevelSpawnerTest, UnusableTemplatesFallBackToTheLevelThenToTheFirst) {
    const FallbackCase cases[] = {
        {"1,2,3,4,x,6,", 5, "Level5", "'x' for level 5 is not a number"},
        {"1,2,3,4,99,6,", 5, "Level5", "Levels/Level99 did not load; trying Levels/Level5"},
        // Template 7 exists but does not load.
        {"1,2,3,4,7,6,", 5, "Level5", "Levels/Level7 did not load; trying Levels/Level5"},
        {"1,2,3,4,5,99,", 6, "Level1", "Levels/Level6 did not load; trying Levels/Level1"},
        {"", 30, "Level1", "Levels/Level30 did not load; trying Levels/Level1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("order '") + c.order + "', level " + std::to_string(c.level));
        LevelRig rig;
        Utilities::LevelNoVarient = c.order;
        // The second half has a default text that would be joined to the case's order, so it is
        // emptied.
        Utilities::LevelNoVarient2 = "";
        Utilities::currentSelectedLevel = c.level;
        rig.open();
        rig.run(3.1);
        LevelSpawner& spawner = *rig.spawner();
        ASSERT_TRUE(spawner.levelObject);
        EXPECT_EQ(spawner.levelObject->name(), c.loaded);
        EXPECT_TRUE(spawner.levelObject->activeSelf());
        EXPECT_TRUE(rig.logHas(c.logLine));
        EXPECT_EQ(rig.find("UI/LevelNo")->getComponent<engine::Text>()->text,
                  "LEVEL " + std::to_string(c.level));
    }
}

// The data root gets the scene file alone, so not even Level1 can be loaded. The level still
// counts as started and the loading panel still goes, which keeps the player from being stuck
// behind it. The directory is declared before the rig so that it outlives it.
TEST(LevelSpawnerTest, NoLoadableTemplateStillLeavesTheLoadingPanel) {
    TempDirectory data;
    std::filesystem::create_directories(data.path() / "Scenes");
    std::filesystem::copy_file(LevelRig::fixtureRoot() / "Scenes/Gameplay.json",
                               data.path() / "Scenes/Gameplay.json");
    LevelRig rig(false, data.path());
    Utilities::currentSelectedLevel = 4;
    rig.open();
    ASSERT_TRUE(rig.loaded);
    rig.run(3.1);
    LevelSpawner& spawner = *rig.spawner();
    EXPECT_FALSE(spawner.levelObject);
    EXPECT_TRUE(spawner.isLevelStarted);
    EXPECT_FALSE(spawner.loadingPanel->activeSelf());
    EXPECT_TRUE(spawner.OverlayObject->activeSelf());
    EXPECT_TRUE(rig.logHas("No level template could be loaded for level 4"));
}

}  // namespace
