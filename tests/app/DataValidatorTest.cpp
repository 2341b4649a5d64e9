/*
 * Runs DataValidator on data folders built on disk and checks both the error count it returns and
 * the text it prints, where a finding starts with the file and the JSON pointer of the faulty
 * value. The first three tests write a few small files with write and call validate on the folder.
 * The last copies the game's real data once per case, spoils one thing in the copy and calls
 * validateRoot. No test shares a folder with another.
 */
#include "app/DataValidator.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/TempDirectory.h"

namespace {

// An output stream does not create folders, so the parents are made first. The stream is a
// temporary that closes at the end of the statement, so the text is on disk before the validator
// runs.
void write(const TempDirectory& dir, const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel) << text;
}

// A gameplay scene with two characters and the mistakes level authors make.
TEST(DataValidator, ComponentsCheckTheirConfigurationAgainstTheirScene) {
    TempDirectory dir;
    // GroundLayer is a bit mask: 1024 is 1 << 10, layer 10 alone. Milo on layer 11 is therefore
    // clear of it, while Pia on layer 10 stands on her own layer. Pointers count from zero, so Pia
    // is /objects/2/children/1; inserting an object above her shifts the expected paths.
    write(dir, "Scenes/MainGame.json", R"({"name": "MainGame", "objects": [
        {"name": "Camera"},
        {"name": "References", "components": [{"type": "References",
            "charactersList": ["Characters/Milo", "Characters/Pia"]}]},
        {"name": "Characters", "children": [
            {"name": "Milo", "layer": 11, "components": [{"type": "CharacterControl", "GroundLayer": 1024}]},
            {"name": "Pia", "layer": 10, "components": [{"type": "CharacterControl", "GroundLayer": 1024}]}]},
        {"name": "Stop", "components": [{"type": "BoxCollider"}, {"type": "WayPoint"}]},
        {"name": "Spare", "components": [{"type": "References"}]}]})");
    // MILO has to match the scene's Milo despite the different case. TEACHER is wrong twice, as an
    // unknown character and for want of a start point, which gives two of the five errors.
    write(dir, "Levels/Level9.json", R"({"name": "Level9", "components": [{"type": "LevelHandler",
        "charactersInLevel": [{"character": "MILO", "startPoint": "Start"}, {"character": "TEACHER"}]}],
        "children": [{"name": "Start"}]})");
    std::ostringstream out;
    const int errors = DataValidator::validate(dir.path(), out);
    const std::string text = out.str();

    // Each finding is searched for separately, so the order in which they are printed does not
    // matter.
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
    // The first entry is correct and must not be mentioned at all, not even in a warning.
    EXPECT_EQ(text.find("charactersInLevel/0"), std::string::npos) << text;
    // Matches the length of the list above, so an extra error fails here even when all the
    // expected ones are found.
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
    // Works on a copy, leaving the template text for the next use. The search is case-sensitive,
    // so it passes over the "call" keys and replaces only the CALL value.
    auto withCall = [&](const std::string& call) {
        std::string s = animator;
        return s.replace(s.find("CALL"), 4, call);
    };
    // Bump has no taker here either, but it sits on a template's root, so it must not add to the
    // count.
    write(dir, "Prefabs/Flag.json",
          R"({"name": "Flag", "components": [)" + withCall("Bump") + "]}");
    write(dir, "Scenes/Yard.json", R"({"name": "Yard", "objects": [
        {"name": "Pole", "children": [{"name": "Flag", "components": [)" +
                                           withCall("SetActve") + "]}]}]}");
    std::ostringstream out;
    // One error means that only SetActve is reported: Bump and both SetActive events pass.
    EXPECT_EQ(DataValidator::validate(dir.path(), out), 1) << out.str();
    EXPECT_NE(out.str().find("Scenes/Yard.json:/objects/0/children/0/components/0/controller: "
                             "nothing on Pole/Flag takes the event 'SetActve' of clip 'Wave'"),
              std::string::npos)
        << out.str();
}

TEST(DataValidator, AWarningIsShownButDoesNotFail) {
    TempDirectory dir;
    // Layer 3 is not in the mask 1024, so the ground layer error stays out of the way and only the
    // warning is left.
    write(dir, "Prefabs/Walker.json", R"({"name": "Walker", "layer": 3,
        "components": [{"type": "CharacterControl", "GroundLayer": 1024}]})");
    std::ostringstream out;
    EXPECT_EQ(DataValidator::validate(dir.path(), out), 0);
    EXPECT_NE(out.str().find("Prefabs/Walker.json:/components/0: warning: characters live on layer 11"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("0 errors, 1 warning"), std::string::npos) << out.str();
}

namespace fs = std::filesystem;

// Sets one field of a level template's emitters, in the order they appear.
void setEmitters(const fs::path& file, const char* field, std::vector<nlohmann::json> values) {
    std::ifstream in(file);
    nlohmann::json doc = nlohmann::json::parse(in);
    // A std::function, because the lambda has to call itself by name. It takes nodes by reference,
    // so edits land in doc.
    std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& j) {
        // The object test comes first because value() throws on anything else. Once the values run
        // out, later emitters keep their own: {20000} changes just the first one. Values left over
        // are ignored.
        if (j.is_object() && j.value("type", "") == "ParticleEmitter" && !values.empty()) {
            j[field] = values.front();
            values.erase(values.begin());
        }
        // Object members are visited in key order, not file order, since nlohmann::json sorts its
        // keys.
        if (j.is_structured())
            for (auto& v : j) walk(v);
    };
    walk(doc);
    // The document is fully parsed by now, so truncating the file it came from loses nothing.
    std::ofstream(file, std::ios::trunc) << doc.dump();
}

// The game's own data with one thing spoiled: each is a root the game cannot use, and
// validation must say so and fail, never pass or abort.
TEST(DataValidator, ARootTheGameCannotUseFails) {
    // Lives outside every case's data folder and outlasts the loop, so the link made to it below
    // has a real file to lead to.
    TempDirectory outside;
    std::ofstream(outside / "Level.json") << R"({"name": "Level1"})";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"no settings", [](const fs::path& r) { fs::remove(r / "settings.json"); },
         "settings.json:/: missing"},
        {"settings a FIFO",
         [](const fs::path& r) {
             // mkfifo fails on an existing path, so the file goes first. Opening a FIFO for
             // reading blocks until a writer comes, so a validator that simply opened it would
             // hang this test.
             fs::remove(r / "settings.json");
             ::mkfifo((r / "settings.json").c_str(), 0600);
         },
         "settings.json:/: not a regular file"},
        {"no first level", [](const fs::path& r) { fs::remove(r / "Levels/Level1.json"); },
         "Levels/Level1.json:/: missing"},
        {"gameplay scene a FIFO",
         [](const fs::path& r) {
             fs::remove(r / "Scenes/MainGame.json");
             ::mkfifo((r / "Scenes/MainGame.json").c_str(), 0600);
         },
         "Scenes/MainGame.json:/: not a regular file"},
        {"first level a link outside",
         [&](const fs::path& r) {
             fs::remove(r / "Levels/Level1.json");
             fs::create_symlink(outside / "Level.json", r / "Levels/Level1.json");
         },
         "Levels/Level1.json:/: a link that leads outside the data folder"},
        {"a link loop",
         [](const fs::path& r) { fs::create_symlink("Loop.json", r / "Prefabs/Loop.json"); },
         "Prefabs/Loop.json:/: a link that cannot be followed"},
        {"a line's text a number",
         [](const fs::path& r) {
             std::ofstream(r / "Audio/lines.json", std::ios::trunc)
                 << R"({"lines": [{"file": "Audio/MissGrove_01.wav", "text": 7}]})";
         },
         "Audio/lines.json:/lines/0/text: expected a string"},
        {"a line's file a list",
         [](const fs::path& r) {
             std::ofstream(r / "Audio/lines.json", std::ios::trunc)
                 << R"({"lines": [{"file": ["Audio/MissGrove_01.wav"], "text": "Hi"}]})";
         },
         "Audio/lines.json:/lines/0/file: expected a string"},
        {"an animator's state a number",
         [](const fs::path& r) {
             std::ofstream(r / "Animators/Needle.json", std::ios::trunc)
                 << R"({"clips": {}, "states": 5})";
         },
         "Animators/Needle.json:/states"},
        {"an emitter past a frame's budget",
         [](const fs::path& r) { setEmitters(r / "Levels/Level13.json", "count", {20000}); },
         "/count: expected 0 to 5000 particles, found 20000"},
        {"an emitter's particles inside each other",
         [](const fs::path& r) { setEmitters(r / "Levels/Level13.json", "spacing", {0.01}); },
         "/spacing: expected a spacing of at least 0.05"},
        {"a level's emitters past it together",
         [](const fs::path& r) { setEmitters(r / "Levels/Level9.json", "count", {3000, 3000, 3000}); },
         "the level's emitters make 6000 particles; a frame can simulate at most 5000"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one case's damage out of the next.
        TempDirectory dir;
        const fs::path root = dir / "data";
        fs::copy(PH_SOURCE_DATA_DIR, root, fs::copy_options::recursive);
        c.spoil(root);
        std::ostringstream out;
        // Any positive count will do, since one spoiled file may lead to several errors; the
        // message below pins the one that matters.
        EXPECT_GT(DataValidator::validateRoot(root, out), 0) << c.name << "\n" << out.str();
        EXPECT_NE(out.str().find(c.message), std::string::npos) << c.name << "\n" << out.str();
    }
}

}  // namespace
