#include "app/DataValidator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/TempDirectory.h"

namespace {

void write(const TempDirectory& dir, const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel) << text;
}

// A gameplay scene with two characters and the mistakes level authors make.
TEST(DataValidator, ComponentsCheckTheirConfigurationAgainstTheirScene) {
    TempDirectory dir;
    write(dir, "Scenes/MainGame.json", R"({"name": "MainGame", "objects": [
        {"name": "Camera"},
        {"name": "References", "components": [{"type": "References",
            "charactersList": ["Characters/Milo", "Characters/Pia"]}]},
        {"name": "Characters", "children": [
            {"name": "Milo", "layer": 11, "components": [{"type": "CharacterControl", "GroundLayer": 1024}]},
            {"name": "Pia", "layer": 10, "components": [{"type": "CharacterControl", "GroundLayer": 1024}]}]},
        {"name": "Stop", "components": [{"type": "BoxCollider"}, {"type": "WayPoint"}]},
        {"name": "Spare", "components": [{"type": "References"}]}]})");
    write(dir, "Levels/Level9.json", R"({"name": "Level9", "components": [{"type": "LevelHandler",
        "charactersInLevel": [{"character": "MILO", "startPoint": "Start"}, {"character": "TEACHER"}]}],
        "children": [{"name": "Start"}]})");
    std::ostringstream out;
    const int errors = DataValidator::validate(dir.path(), out);
    const std::string text = out.str();

    for (const char* expected : {
             "Scenes/MainGame.json:/objects/2/children/1/components/0/GroundLayer: the "
             "character's layer 10 is one of its ground layers",
             "Scenes/MainGame.json:/objects/3/components/1: a stop needs a trigger collider",
             "Scenes/MainGame.json:/objects/4/components/0: a scene holds one References",
             "Levels/Level9.json:/components/0/charactersInLevel/1/character: the gameplay scene "
             "has no character TEACHER",
             "Levels/Level9.json:/components/0/charactersInLevel/1/startPoint: a placed character "
             "needs a start point",
         })
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("charactersInLevel/0"), std::string::npos) << text;
    EXPECT_EQ(errors, 5) << text;
}

// A clip event names an operation of its object: a misspelt one fails here, not in play. A
// template's root is checked where it is placed, which may add what its events call.
TEST(DataValidator, AClipEventNobodyTakesIsAnError) {
    TempDirectory dir;
    const std::string animator = R"({"type": "Animator", "controller": {
        "clips": {"Wave": {"length": 1, "events": [{"time": 0.5, "call": "SetActive", "arg": false},
                                                   {"time": 1, "call": "CALL"}]}},
        "states": [{"name": "Wave", "clip": "Wave"}], "defaultState": "Wave"}})";
    auto withCall = [&](const std::string& call) {
        std::string s = animator;
        return s.replace(s.find("CALL"), 4, call);
    };
    write(dir, "Prefabs/Flag.json",
          R"({"name": "Flag", "components": [)" + withCall("Bump") + "]}");
    write(dir, "Scenes/Yard.json", R"({"name": "Yard", "objects": [
        {"name": "Pole", "children": [{"name": "Flag", "components": [)" +
                                           withCall("SetActve") + "]}]}]}");
    std::ostringstream out;
    EXPECT_EQ(DataValidator::validate(dir.path(), out), 1) << out.str();
    EXPECT_NE(out.str().find("Scenes/Yard.json:/objects/0/children/0/components/0/controller: "
                             "nothing on Pole/Flag takes the event 'SetActve' of clip 'Wave'"),
              std::string::npos)
        << out.str();
}

TEST(DataValidator, AWarningIsShownButDoesNotFail) {
    TempDirectory dir;
    write(dir, "Prefabs/Walker.json", R"({"name": "Walker", "layer": 3,
        "components": [{"type": "CharacterControl", "GroundLayer": 1024}]})");
    std::ostringstream out;
    EXPECT_EQ(DataValidator::validate(dir.path(), out), 0);
    EXPECT_NE(out.str().find("Prefabs/Walker.json:/components/0: warning: characters live on layer 11"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("0 errors, 1 warning"), std::string::npos) << out.str();
}

}  // namespace
