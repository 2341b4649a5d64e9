/*
 * Checks that an override replaces clips of a base controller by name while states, transitions
 * and parameters stay the base's. Overrides are built in code, read from files or inline template
 * JSON, and read as component fields; mistakes must come back as errors at the right pointer.
 * Playback is judged by running frames of 1/60 s and looking at the state reached and at the clip
 * events that a CallRecorder on the same object has collected.
 */
#include "engine/anim/AnimatorOverride.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/CallRecorder.h"
#include "support/TempDirectory.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Animators.h"
#include "engine/core/Engine.h"

using namespace engine;
using json = nlohmann::json;

namespace {

constexpr float kFrame = 1.0f / 60;

// Builds a clip from inline JSON and fails the calling test if reading reports an error. The
// message is only evaluated on failure, so errors[0] exists when it is used.
std::shared_ptr<const AnimationClip> clipFrom(const std::string& text, const std::string& name) {
    std::vector<DataError> errors;
    std::vector<RefFixup> fixups;
    LoadContext ctx(errors, fixups);
    auto clip = AnimationClip::read(json::parse(text), {}, ctx, name);
    EXPECT_TRUE(errors.empty()) << errors[0].toString();
    return clip;
}

class AnimatorOverrideTest : public ::testing::Test {
protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kFrame);
    }
    // The Body child is there for clip curves that address their target by that path, and the
    // recorder receives the events of the clips played.
    Animator& gorilla(const std::string& name) {
        Object& o = e.createObject(name);
        e.createObject("Body", &o);
        o.addComponent<CallRecorder>();
        return *o.addComponent<Animator>();
    }
    // The engine must come before animators, which is constructed from it and is destroyed first.
    Engine e{PH_SOURCE_DATA_DIR};
    Animators animators{e};
};

TEST_F(AnimatorOverrideTest, SwapsTheClipOfThatNameAndLeavesTheBaseAlone) {
    std::vector<DataError> errors;
    auto base = AnimatorController::load(e.loader(), "Animators/Roar", errors);
    ASSERT_TRUE(base);
    AnimatorOverride angry(base);
    auto stomp = clipFrom(
        R"({"length": 1, "events": [{"time": 0.5, "call": "Mark", "arg": "stomp"}]})", "Stomp");
    EXPECT_TRUE(angry.setClip("Roar", stomp));
    // The base has no clip called Dance, so the override refuses it instead of adding it.
    EXPECT_FALSE(angry.setClip("Dance", stomp));

    Animator& swapped = gorilla("Swapped");
    Animator& plain = gorilla("Plain");
    swapped.setController(base);
    swapped.SetBool("isActionPlayed", true);
    swapped.setOverride(angry);  // parameter values carry over
    plain.setController(base);
    plain.SetBool("isActionPlayed", true);
    // The first frame enters the Roar state at time 0 and 60 more play one second. That ends the
    // one-second stomp and lets the swapped animator go on to Walk, while the base's two-second
    // roar is only half done.
    frames(62);
    auto& swappedCalls = swapped.object().getComponent<CallRecorder>()->calls;
    EXPECT_EQ(swappedCalls, (std::vector<std::string>{"stomp"}));
    EXPECT_EQ(swapped.currentStateName(), "Walk");  // the shorter clip ends sooner
    EXPECT_EQ(plain.currentStateName(), "Roar");
    // Frame 122 in all, one past the end of the roar at frame 121. The swapped animator still has
    // its single call, so the base clip's events never reached it.
    frames(60);
    EXPECT_EQ(plain.object().getComponent<CallRecorder>()->count("RoarAnimEnd"), 1);
    EXPECT_EQ(swappedCalls.size(), 1u);
}

// As a character does on its first frame: swap the idle clip of the controller it plays.
TEST_F(AnimatorOverrideTest, SwappingTheCurrentStatesClipKeepsTheState) {
    Animator& a = gorilla("Pia");
    ASSERT_TRUE(a.setController("Animators/Roar"));
    frames(10);
    // Built from the controller the animator is playing right now, so the swap hits a clip in use.
    AnimatorOverride idle(a.controller());
    ASSERT_TRUE(idle.setClip("Idle", clipFrom(R"({"length": 1, "loop": true, "curves": [
        {"path": "Body", "property": "position", "keys": [{"time": 0, "value": [0, 0.5, 0]}]}]})",
                                              "Idle")));
    a.setOverride(idle);
    EXPECT_EQ(a.currentStateName(), "Idle");
    // The swap alone is not relied on to move Body; a frame runs before the pose is checked. The
    // curve has one key, so its value holds at whatever time the clip has reached.
    frames(1);
    EXPECT_EQ(a.object().findChild("Body")->transform().localPosition(), (Vec3{0, 0.5f, 0}));
}

TEST_F(AnimatorOverrideTest, OverrideFileOrInlineOverrideInATemplate) {
    TempDirectory dir;
    std::filesystem::create_directories(dir / "Animators/Clips");
    std::filesystem::create_directories(dir / "Prefabs");
    // The engine below reads from the temporary directory only, so the base that the overrides
    // name has to be copied there.
    std::filesystem::copy_file(std::filesystem::path(PH_SOURCE_DATA_DIR) / "Animators/Roar.json",
                               dir / "Animators/Roar.json");
    // The event sits exactly at the clip's end and must still fire before the state is left.
    std::ofstream(dir / "Animators/Clips/Stomp.json")
        << R"({"length": 1, "events": [{"time": 1, "call": "Mark", "arg": "stomp"}]})";
    std::ofstream(dir / "Animators/Angry.json")
        << R"({"base": "Animators/Roar", "clips": {"Roar": "Animators/Clips/Stomp"}})";
    std::ofstream(dir / "Prefabs/Gorillas.json") << R"({ "name": "Gorillas", "children": [
        { "name": "ByFile", "components": [ {"type": "CallRecorder"},
            {"type": "Animator", "controller": "Animators/Angry"} ],
          "children": [ {"name": "Body"} ] },
        { "name": "Inline", "components": [ {"type": "CallRecorder"},
            {"type": "Animator", "controller": {"base": "Animators/Roar",
                                                "clips": {"Roar": "Animators/Roar#Idle"}}} ],
          "children": [ {"name": "Body"} ] } ] })";
    // Dance is not a clip of the base, so this template must be rejected although the file it
    // points to exists.
    std::ofstream(dir / "Prefabs/Bad.json") << R"({ "name": "Bad", "components": [
        {"type": "Animator", "controller": {"base": "Animators/Roar",
                                            "clips": {"Dance": "Animators/Clips/Stomp"}}} ] })";

    // A second engine beside the fixture's; its objects advance through local.frame, not through
    // frames().
    Engine local(dir.path());
    Animators localAnimators(local);
    std::vector<DataError> errors;
    Object* root = local.instantiate("Prefabs/Gorillas", nullptr, &errors);
    ASSERT_NE(root, nullptr) << errors[0].toString();
    for (Object* o : root->children()) o->getComponent<Animator>()->SetBool("isActionPlayed", true);
    for (int i = 0; i < 62; ++i) local.frame(kFrame);
    EXPECT_EQ(root->findChild("ByFile")->getComponent<CallRecorder>()->calls,
              (std::vector<std::string>{"stomp"}));
    // The part after # picks a clip inside a controller file, so this one plays Idle's clip in the
    // Roar state: no roar events, yet the transition to Walk is still taken.
    EXPECT_TRUE(root->findChild("Inline")->getComponent<CallRecorder>()->calls.empty());
    EXPECT_EQ(root->findChild("Inline")->getComponent<Animator>()->currentStateName(), "Walk");

    errors = DataLoader::validateFile(dir.path(), dir / "Prefabs/Bad.json");
    ASSERT_EQ(errors.size(), 1u);
    // The pointer goes down to the clip's name inside the inline override, not just to the
    // controller field.
    EXPECT_EQ(errors[0].pointer, "/components/0/controller/clips/Dance");
}

// Fields of game components (a replacement idle clip, a second animation set) name
// clips and overrides by path.
TEST_F(AnimatorOverrideTest, FieldsReadClipsAndOverridesByPath) {
    std::vector<DataError> errors;
    std::vector<RefFixup> fixups;
    LoadContext ctx(errors, fixups);
    ctx.file = "Levels/Test.json";
    const JsonPointer root;
    std::shared_ptr<const AnimationClip> clip;
    // The json constructor makes a JSON string here, the form a path has as a field's value;
    // nothing is parsed.
    ASSERT_TRUE(FieldCodec<std::shared_ptr<const AnimationClip>>::read(json("Animators/Roar#Roar"),
                                                                       root.child("clip"), ctx, clip));
    EXPECT_EQ(clip->name, "Roar");
    EXPECT_EQ(clip->events.back().operation, "RoarAnimEnd");

    AnimatorOverride chase;
    ASSERT_TRUE(FieldCodec<AnimatorOverride>::read(
        json::parse(R"({"base": "Animators/Roar", "clips": {"Idle": "Animators/Roar#Walk"}})"),
        root.child("chase"), ctx, chase));
    // The override's controller has the replacement already in its states. States[0] is Idle, and
    // its clip keeps its own name, Walk.
    EXPECT_EQ(chase.controller()->states[0].clip->name, "Walk");
    EXPECT_TRUE(errors.empty());

    // Both failed reads add to the same error list, so the order of these two calls fixes the
    // order checked below.
    EXPECT_FALSE(
        FieldCodec<AnimatorOverride>::read(json("Animators/Nowhere"), root.child("chase"), ctx, chase));
    EXPECT_FALSE(FieldCodec<std::shared_ptr<const AnimationClip>>::read(json("Animators/Roar#Nap"),
                                                                        root.child("clip"), ctx, clip));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].pointer, "/chase");
    EXPECT_EQ(errors[1].pointer, "/clip");
}

}  // namespace
