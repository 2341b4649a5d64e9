/*
 * Checks how animator controllers load from JSON: the shipped ones without errors, broken ones
 * refused with an error that names the file and the JSON pointer of the mistake. The broken
 * documents are one base document with a small patch applied, read directly from memory. The last
 * test goes through a template on disk instead, where a bad controller path is reported at the
 * field that holds it.
 */
#include "engine/anim/AnimatorController.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDirectory.h"
#include "engine/core/DataLoader.h"

using namespace engine;
using json = nlohmann::json;

namespace {

TEST(AnimatorController, ShippedControllersLoad) {
    DataLoader loader(PH_SOURCE_DATA_DIR);
    for (const char* path : {"Animators/Needle", "Animators/Roar"}) {
        SCOPED_TRACE(path);
        std::vector<DataError> errors;
        auto c = AnimatorController::load(loader, path, errors);
        ASSERT_TRUE(c);
        EXPECT_TRUE(errors.empty());
        EXPECT_FALSE(c->states.empty());
    }
}

TEST(AnimatorController, MistakesAreReportedWhereTheyAre) {
    // A merge patch merges objects key by key but replaces arrays whole: a patched transitions
    // list drops the one here, while a clips patch that gives only a length keeps Idle's loop
    // flag.
    const char* base = R"({
      "parameters": [ {"name": "State", "type": "int"}, {"name": "Go", "type": "bool"} ],
      "clips": { "Idle": {"length": 1, "loop": true} },
      "states": [ {"name": "Idle", "clip": "Idle"}, {"name": "Walk"} ],
      "transitions": [ {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Go"}]} ] })";
    struct Case {
        const char* patch;  // a JSON merge patch on the base document
        const char* pointer;
    };
    // The error is not always placed on the patched value: an event at time 2 in a clip of length
    // 1 is reported at the clip's length, and a transition with neither conditions nor an exit
    // time at the transition itself.
    const Case cases[] = {
        {R"({"states": [{"name": "Idle", "clip": "Run"}]})", "/states/0/clip"},
        {R"({"transitions": [{"from": "Idle", "to": "Fly", "exitTime": 1}]})", "/transitions/0/to"},
        {R"({"transitions": [{"from": "Idle", "to": "Walk",
              "conditions": [{"parameter": "Go", "mode": "greater", "value": 1}]}]})",
         "/transitions/0/conditions/0/mode"},
        {R"({"transitions": [{"from": "Idle", "to": "Walk",
              "conditions": [{"parameter": "State"}]}]})",
         "/transitions/0/conditions/0/mode"},
        {R"({"transitions": [{"from": "Idle", "to": "Walk",
              "conditions": [{"parameter": "Gone"}]}]})",
         "/transitions/0/conditions/0/parameter"},
        {R"({"transitions": [{"from": "any", "to": "Walk"}]})", "/transitions/0"},
        {R"({"clips": {"Idle": {"length": 0}}})", "/clips/Idle/length"},
        {R"({"clips": {"Idle": {"length": 1, "curves": [{"property": "rotation", "keys": [
              {"time": 0.5, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 9]}]}]}}})",
         "/clips/Idle/curves/0/keys/1/time"},
        {R"({"clips": {"Idle": {"length": 1, "events": [{"time": 2, "call": "Roar"}]}}})",
         "/clips/Idle/length"},
        {R"({"clips": {"Idle": {"length": 1, "curves": [{"property": "colour", "keys": [
              {"time": 0, "value": [0, 0, 0]}]}]}}})",
         "/clips/Idle/curves/0/property"},
        {R"({"parameters": [{"name": "Go", "type": "bool"}, {"name": "Go", "type": "int"}]})",
         "/parameters/1/name"},
        {R"({"defaultState": "Nap"})", "/defaultState"},
        {R"({"speed": 2})", "/speed"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.patch);
        json doc = json::parse(base);
        doc.merge_patch(json::parse(k.patch));
        std::vector<DataError> errors;
        std::vector<RefFixup> fixups;
        LoadContext ctx(errors, fixups);
        ctx.file = "Animators/Test.json";
        // The empty pointer passed in makes the reported pointers start at the document's root.
        // Only the first error is compared, so a mistake may cause more.
        EXPECT_EQ(AnimatorController::read(doc, {}, ctx), nullptr);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0].pointer, k.pointer) << errors[0].toString();
        EXPECT_EQ(errors[0].file, "Animators/Test.json");
    }
}

TEST(AnimatorController, TemplateWithAMissingControllerDoesNotLoad) {
    TempDirectory dir;
    std::filesystem::create_directories(dir / "Prefabs");
    std::ofstream(dir / "Prefabs/Needle.json") << R"({ "name": "Needle", "components": [
        {"type": "Animator", "controller": "Animators/Nowhere"} ] })";
    // The JSON itself parses; the one error is the missing controller, with its file given
    // relative to the data directory.
    auto errors = DataLoader::validateFile(dir.path(), dir / "Prefabs/Needle.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "Prefabs/Needle.json");
    EXPECT_EQ(errors[0].pointer, "/components/0/controller");
}

}  // namespace
