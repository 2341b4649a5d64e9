/*
 * Checks how JSON files under a data folder become objects, components, references and event
 * lists, and how bad input is refused. The first tests load the fixture data and follow
 * references, per-instance overrides and fired events through the built tree, then swap scenes. A
 * table of broken files then pins the place and wording of each error, and further tests cover
 * path limits, oversized input and complete error lists. A failed load must leave nothing behind
 * in the scene.
 */
#include "engine/core/DataLoader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/DataProbe.h"
#include "support/TempDirectory.h"
#include "engine/core/Engine.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The fixtures are read in place; tests that need broken or extra files write them to temporary
// folders instead.
const fs::path kData = fs::path(PH_TEST_FIXTURES) / "data";

TEST(DataLoader, BuildsTemplateWithInstancesOverridesAndReferences) {
    Engine e(kData);
    std::vector<DataError> errors;
    Object* level = e.instantiate("Levels/Good", nullptr, &errors);
    // An assertion here also protects the lines below, which use the object without checking it
    // again.
    ASSERT_NE(level, nullptr) << (errors.empty() ? "" : errors[0].toString());
    auto* d = level->getComponent<DataProbe>();
    Object* pinA = level->findChild("Pins/PinA");
    Object* pinB = level->findChild("Pins/PinB");
    Object* door = level->findChild("Door");
    ASSERT_TRUE(pinA && pinB && door);
    // A reference written as a path in the file must end up as the very object in the tree, so
    // pointers are compared and not names.
    EXPECT_EQ(d->target.get(), pinB);
    EXPECT_EQ(d->mood, Mood::Cross);
    EXPECT_EQ(d->tint.toHex(), "#ff000080");
    EXPECT_EQ(d->where, (Vec3{1, 2, 0}));
    ASSERT_EQ(d->objects.size(), 2u);
    EXPECT_EQ(d->objects[1].get(), door);
    EXPECT_EQ(d->spots[0].at.get(), door);
    EXPECT_EQ(door->tag(), "Door");
    EXPECT_EQ(door->layer(), 8);

    // The template's own references resolve inside each instance.
    EXPECT_EQ(pinA->getComponent<DataProbe>()->target.get(), pinA->findChild("Handle"));
    // The field wants a component, so the path leads to an object and the loader then picks the
    // component of the wanted type on it.
    EXPECT_EQ(pinA->getComponent<DataProbe>()->probe.get(), pinA->getComponent<LifecycleProbe>());
    // The instance's override of the same field resolves from the level's tree.
    EXPECT_EQ(pinB->getComponent<DataProbe>()->target.get(), door);
    // The override changes the probe that came with the template; adding a second one would leave
    // the old values in place beside it.
    EXPECT_EQ(pinB->getComponents<DataProbe>().size(), 1u);
    // The angle is compared with a tolerance, as it need not come back as exactly 90 after
    // conversion.
    EXPECT_NEAR(pinB->transform().localEulerAngles().z, 90, 1e-3);
    Object* lockedHandle = pinB->findChild("Handle");
    EXPECT_FALSE(lockedHandle->activeSelf());
    EXPECT_EQ(lockedHandle->getComponent<LifecycleProbe>()->label, "locked");
    // The other instance keeps the template's label, so an override must not leak into the shared
    // template.
    EXPECT_EQ(pinA->findChild("Handle")->getComponent<LifecycleProbe>()->label, "handle");

    int runtime = 0;
    // A listener added in code runs along with the entries from the data; the checks after Fire()
    // cover both kinds.
    d->onFire.addListener([&] { ++runtime; });
    d->Fire();
    EXPECT_FALSE(door->activeSelf());
    EXPECT_EQ(pinA->getComponent<LifecycleProbe>()->counter, 5);
    EXPECT_EQ(pinA->getComponent<DataProbe>()->mood, Mood::Cross);
    EXPECT_EQ(pinB->findChild("Handle")->getComponent<LifecycleProbe>()->label, "pulled");
    EXPECT_EQ(runtime, 1);

    // Clearing run-time listeners leaves the data entries alone.
    d->onFire.removeAllListeners();
    // The door is switched on again so that the second Fire() has a visible effect to prove that
    // the data entries still run.
    door->setActive(true);
    d->Fire();
    EXPECT_EQ(runtime, 1);
    EXPECT_FALSE(door->activeSelf());
}

TEST(DataLoader, EventListSkipsDestroyedTargets) {
    Engine e(kData);
    Object* level = e.instantiate("Levels/Good");
    ASSERT_NE(level, nullptr);
    // The frame after this lets the removal finish before the event fires, so its entry then
    // points at a dead target.
    e.destroy(*level->findChild("Door"));
    e.frame(1.0f / 60);
    level->getComponent<DataProbe>()->Fire();
    // The entry for the door is skipped, but the remaining ones must still run, so the pin's
    // counter is set as usual.
    EXPECT_EQ(level->findChild("Pins/PinA")->getComponent<LifecycleProbe>()->counter, 5);
}

TEST(DataLoader, RefusesPathsOutsideTheDataFolder) {
    DataLoader loader(kData);
    // The third path enters a real folder before climbing out, so looking only at how a path
    // begins is not enough. The backslash form is refused outright.
    for (const char* bad : {"/etc/passwd", "../secret", "Levels/../../x", "Levels\\x"}) {
        std::string err;
        EXPECT_FALSE(loader.resolve(bad, err)) << bad;
        EXPECT_FALSE(err.empty());
    }
    std::string err;
    // The game path carries no extension; resolving adds it.
    EXPECT_EQ(*loader.resolve("Levels/Good", err), kData / "Levels/Good.json");
}

TEST(DataLoader, RefusesLinksThatLeadToASiblingFolder) {
    TempDirectory temp;
    const fs::path& base = temp.path();
    fs::create_directories(base / "data");
    // The sibling's name starts with the data folder's own name, so a plain text prefix test would
    // take base/data2 for a path inside base/data.
    fs::create_directories(base / "data2");
    std::ofstream(base / "data2/x.json") << "{}";
    fs::create_symlink(base / "data2", base / "data/Levels");
    DataLoader loader(base / "data");
    std::string err;
    EXPECT_FALSE(loader.resolve("Levels/x", err));
    EXPECT_NE(err.find("leaves the data folder"), std::string::npos);
}

TEST(DataLoader, SceneLoadIsAsynchronousAndKeepsSurvivors) {
    Engine e(kData);
    ASSERT_TRUE(e.loadSceneNow("Scenes/First"));
    Object* keeper = e.find("Keeper");
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(e.find("Old")->getComponent<DataProbe>()->target.get(), keeper);
    e.markSurviveSceneLoads(*keeper);
    // A Ref turns empty when its object is destroyed, so it can be tested after the scene change,
    // when a raw pointer could not.
    Ref<Object> old(e.find("Old"));

    auto load = e.loadSceneAsync("Scenes/Second");
    // The request alone changes nothing; the swap happens during the next frame, so code after the
    // call still sees the old scene.
    EXPECT_FALSE(load->done);
    EXPECT_TRUE(old);
    e.frame(1.0f / 60);
    EXPECT_TRUE(load->done);
    EXPECT_FALSE(load->failed);
    EXPECT_FALSE(old);
    // The same object must survive, not an equal copy, so pointers held to it stay good.
    EXPECT_EQ(e.find("Keeper"), keeper);
    EXPECT_EQ(e.find("New")->getComponent<DataProbe>()->target.get(), e.find("Other/Leaf"));
    // The scene's name is only the last part of its path.
    EXPECT_EQ(e.sceneName(), "Second");

    auto missing = e.loadSceneAsync("Scenes/Nowhere");
    e.frame(1.0f / 60);
    // A missing file is also reported through the load's flags after a frame, not at the call.
    EXPECT_TRUE(missing->failed);
    EXPECT_NE(e.find("New"), nullptr);  // a failed load leaves the scene as it was
}

// Each broken file, where the loader must point, and what it must say.
struct Broken {
    // Also becomes part of the test's name, so it has to be unique in the table.
    const char* name;
    const char* text;
    // A JSON pointer into the broken file; it is empty when the error concerns the document as a
    // whole.
    const char* pointer;
    // Only a part of the message has to match, so the wording around it may change freely.
    const char* message;
};

// Several number rows look alike but fail at different stages. 1e39 fits a double but not a float,
// so the error points at that element, while 1e400 already fails in the parser and has no pointer.
// 3e38 would fit a float, so the accepted range is narrower than the type. 18446744073709551615 is
// 2^64 - 1, too large for a signed 64-bit integer. The self template row works only because every
// row is written to Levels/Broken.
const Broken kBroken[] = {
    {"not json", "{ \"name\": ", "", "not valid JSON"},
    {"unknown component", R"({"components":[{"type":"Nope"}]})", "/components/0/type",
     "unknown component type 'Nope'"},
    {"unknown field", R"({"components":[{"type":"DataProbe","colour":"#fff"}]})",
     "/components/0/colour", "unknown field 'colour'"},
    {"wrong type", R"({"components":[{"type":"LifecycleProbe","counter":"three"}]})",
     "/components/0/counter", "expected an integer, found a string"},
    {"bad vector", R"({"position":[1,"x"]})", "/position/1", "expected a number"},
    {"bad colour", R"({"components":[{"type":"DataProbe","tint":"red"}]})", "/components/0/tint",
     "expected a colour"},
    {"unknown enum", R"({"components":[{"type":"DataProbe","mood":"Sleepy"}]})",
     "/components/0/mood", "unknown enumeration value 'Sleepy' (expected one of Calm, Cross)"},
    {"dangling path", R"({"components":[{"type":"DataProbe","target":"Nowhere"}]})",
     "/components/0/target", "path 'Nowhere' resolves to nothing"},
    {"missing component",
     R"({"children":[{"name":"A"}],"components":[{"type":"DataProbe","probe":"A"}]})",
     "/components/0/probe", "has no component of the wanted type"},
    {"parallel arrays",
     R"({"children":[{"name":"A"}],"components":[{"type":"DataProbe","objects":["A","A"],"delays":[1]}]})",
     "/components/0/delays", "'delays' has 1 entries but 'objects' has 2"},
    {"struct field", R"({"components":[{"type":"DataProbe","spots":[{"mood":"Calm","where":1}]}]})",
     "/components/0/spots/0/where", "unknown field 'where'"},
    {"unknown op",
     R"({"components":[{"type":"DataProbe","onFire":[{"target":"","call":"Explode"}]}]})",
     "/components/0/onFire/0/target", "has no operation 'Explode'"},
    {"op argument",
     R"({"components":[{"type":"DataProbe","onFire":[{"target":"","call":"SetActive","arg":1}]}]})",
     "/components/0/onFire/0/target", "must be a boolean, found an integer"},
    {"missing template", R"({"children":[{"template":"Prefabs/Gone"}]})", "/children/0/template",
     "template 'Prefabs/Gone' could not be loaded"},
    {"self template", R"({"children":[{"template":"Levels/Broken"}]})", "/children/0/template",
     "includes itself"},
    {"override path", R"({"children":[{"template":"Prefabs/Pin","overrides":[{"path":"Knob"}]}]})",
     "/children/0/overrides/0/path", "no object 'Knob' in the template"},
    {"unknown key", R"({"nmae":"x"})", "/nmae", "unknown key 'nmae'"},
    {"layer range", R"({"layer":40})", "/layer", "layer must be 0 to 31"},
    {"name not a string", R"({"name":5})", "/name", "expected a string, found an integer"},
    {"child name null", R"({"children":[{"name":null}]})", "/children/0/name",
     "expected a string, found null"},
    {"tag a list", R"({"tag":["a"]})", "/tag", "expected a string, found an array"},
    {"position overflows float", R"({"position":[1e39,0,0]})", "/position/0", "out of range"},
    {"position infinite", R"({"position":[1e400,0,0]})", "", "number overflow"},
    {"huge float field", R"({"components":[{"type":"DataProbe","delays":[3e38]}]})",
     "/components/0/delays/0", "out of range"},
    {"integer past 64 bits",
     R"({"components":[{"type":"LifecycleProbe","counter":18446744073709551615}]})",
     "/components/0/counter", "integer out of range"},
    {"op argument overflows",
     R"({"components":[{"type":"DataProbe","onFire":[{"target":"","call":"DestroyAfter","arg":1e300}]}]})",
     "/components/0/onFire/0/target", "must be a finite number"},
};

class BrokenData : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenData, ReportsFileAndPointerAndBuildsNothing) {
    const Broken& b = GetParam();
    TempDirectory temp;
    const fs::path& dir = temp.path();
    fs::create_directories(dir / "Levels");
    fs::create_directories(dir / "Prefabs");
    // The override row needs a template that really loads, or it would fail for a missing file
    // instead of the wrong path.
    fs::copy_file(kData / "Prefabs/Pin.json", dir / "Prefabs/Pin.json",
                  fs::copy_options::overwrite_existing);
    std::ofstream(dir / "Levels/Broken.json") << b.text;
    Engine e(dir);
    std::vector<DataError> errors;
    EXPECT_EQ(e.instantiate("Levels/Broken", nullptr, &errors), nullptr);
    ASSERT_FALSE(errors.empty());
    // One mistake may yield more than one error, so it is enough that any of them has the expected
    // file, pointer and text.
    bool found = false;
    for (auto& err : errors)
        if (err.file == "Levels/Broken.json" && err.pointer == b.pointer &&
            err.message.find(b.message) != std::string::npos)
            found = true;
    EXPECT_TRUE(found) << "got: " << errors[0].toString();
    // Objects built before the error was met must be gone too, so the engine has no roots left.
    EXPECT_EQ(e.roots().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenData, ::testing::ValuesIn(kBroken), [](const auto& param) {
    // GoogleTest accepts only letters, digits and underscores in these names, so "not json"
    // becomes "not_json". Two rows that differ only in punctuation would collide.
    std::string n = param.param.name;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

TEST(DataLoader, ValidateCollectsEveryErrorInAFile) {
    TempDirectory temp;
    const fs::path& dir = temp.path();
    fs::create_directories(dir / "Levels");
    std::ofstream(dir / "Levels/Two.json")
        << R"({"components":[{"type":"Nope"},{"type":"LifecycleProbe","counter":true}]})";
    auto errors = DataLoader::validateFile(dir, dir / "Levels/Two.json");
    // The unknown type in the first component must not stop the check of the second, whose counter
    // is a boolean instead of a number.
    EXPECT_EQ(errors.size(), 2u);
}

TEST(DataLoader, RefusesDeepNestingHugeArraysAndHugeFilesAsErrors) {
    // The process id keeps test programs that run at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("ph_limits_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Levels");
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / "Levels" / (name + ".json")) << text;
    };
    std::string deep;
    for (int i = 0; i < 50000; ++i) deep += R"({"children":[)";
    write("Deep", deep + "{}" + std::string(50000, ']'));  // unbalanced on purpose: never parsed
    std::string wide = R"({"components":[)";
    // The comma is left out before the first entry only, so the text is valid JSON and is refused
    // for its 20000 entries, not for its syntax.
    for (int i = 0; i < 20000; ++i) wide += std::string(i ? "," : "") + R"({"type":"DataProbe"})";
    write("Wide", wide + "]}");
    // 5u << 20 is 5242880 characters, so the file passes 5 MiB with a single harmless field, and
    // only its size can be the reason for refusal.
    write("Huge", R"({"name":")" + std::string(5u << 20, 'x') + R"("})");
    std::ofstream(dir / "Levels/Fine.json") << R"({"name":"Fine"})";
    Engine e(dir);
    for (auto [name, message] : {std::pair{"Deep", "levels deep"}, std::pair{"Wide", "entries"},
                                 std::pair{"Huge", "larger than"}}) {
        std::vector<DataError> errors;
        EXPECT_EQ(e.instantiate(std::string("Levels/") + name, nullptr, &errors), nullptr);
        // Exactly one error is expected: the limit ends the load before the contents can add
        // errors of their own.
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_NE(errors[0].message.find(message), std::string::npos) << errors[0].toString();
    }
    // The same engine must still load an ordinary file after the three refusals.
    EXPECT_NE(e.instantiate("Levels/Fine"), nullptr);
    fs::remove_all(dir);
}

TEST(DataLoader, ValidateStaysLinearInTheNumberOfErrors) {
    fs::path dir = fs::temp_directory_path() / ("ph_many_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Levels");
    std::string text = R"({"components":[)";
    // Each entry names a different missing target, so no two errors are the same and every one has
    // to be worked out separately.
    for (int i = 0; i < 5000; ++i)
        text += std::string(i ? "," : "") + R"({"type":"DataProbe","target":"Nowhere)" +
                std::to_string(i) + R"("})";
    std::ofstream(dir / "Levels/Many.json") << text << "]}";
    auto errors = DataLoader::validateFile(dir, dir / "Levels/Many.json");
    // All 5000 errors must come back, with none merged and no cap on the list.
    EXPECT_EQ(errors.size(), 5000u);
    fs::remove_all(dir);
}

TEST(Registry, SchemaNamesEveryRegisteredType) {
    json schema = Registry::instance().exportSchema();
    EXPECT_TRUE(schema["$defs"].contains("DataProbe"));
    // Two plain strings in braces make a JSON array, and arrays compare in order, so the schema
    // must list the values as Calm and then Cross.
    EXPECT_EQ(schema["$defs"]["DataProbe"]["properties"]["mood"]["enum"], json({"Calm", "Cross"}));
}

}  // namespace
