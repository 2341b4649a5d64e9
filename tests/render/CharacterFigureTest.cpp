/*
 * Checks how a figure turns its inputs into what is drawn: an animation state name into a motion,
 * game time into a pose, yaw into a facing, and style, data and worn colours into a palette. The
 * fixture holds one engine with one object carrying the figure, and the tests change that object's
 * public fields and transform. A pose moves on only as frames are stepped, while facing, palette
 * and height answer straight after a change.
 */
#include "render/CharacterFigure.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Animators.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

TEST(FigureMotionTest, AnimationStateNamesPickAMotion) {
    struct Case {
        const char* state;
        FigureMotion motion;
    };
    // An empty or unknown name lands on idle, so a figure always gets some motion to play.
    const Case cases[] = {
        {"idle", FigureMotion::idle},
        {"walk", FigureMotion::walk},
        {"run", FigureMotion::run},
        {"fall", FigureMotion::fall},
        {"catchAnim", FigureMotion::reach},
        {"Win", FigureMotion::cheer},
        {"PiaCry", FigureMotion::cry},
        {"Fear", FigureMotion::scared},
        {"TeacherSitAndCry", FigureMotion::sitCry},
        {"TeacherSitAndWatchTV", FigureMotion::sit},
        {"HitByFridge", FigureMotion::knocked},
        {"MiloRunScaredofCrow", FigureMotion::flee},
        {"GorillaRoar", FigureMotion::roar},
        {"MissGroveFlyAbove", FigureMotion::fly},
        // Names of other controllers fall back on the words in them.
        {"Lose", FigureMotion::cry},
        {"ScaredJump", FigureMotion::scared},
        {"SlowWalk", FigureMotion::walk},
        {"", FigureMotion::idle},
        {"Unheard", FigureMotion::idle},
    };
    for (const Case& c : cases) EXPECT_EQ(motionForState(c.state), c.motion) << c.state;
}

class CharacterFigureTest : public ::testing::Test {
protected:
    // Steps n frames of a sixtieth of a second: frames(15) is a quarter of a second and frames(60)
    // a whole one, before any time scale.
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(1.0f / 60);
    }
    // Members are built in this order, so the engine must stay first: the animators and the object
    // are made from it.
    Engine e;
    Animators animators{e};
    Object& o = e.createObject("Milo");
    CharacterFigure* figure = o.addComponent<CharacterFigure>();
};

TEST_F(CharacterFigureTest, PoseFollowsTheAnimatorsStateAndSwingsWithGameTime) {
    std::vector<DataError> errors;
    std::vector<RefFixup> fixups;
    LoadContext ctx(errors, fixups);
    auto controller = AnimatorController::read(json::parse(R"({
      "parameters": [ {"name": "State", "type": "int"} ],
      "states": [ {"name": "idle"}, {"name": "walk"} ],
      "transitions": [
        {"from": "any", "to": "walk", "conditions": [{"parameter": "State", "mode": "equals", "value": 1}]},
        {"from": "any", "to": "idle", "conditions": [{"parameter": "State", "mode": "equals", "value": 0}]} ] })"),
                                               {}, ctx);
    // Stops here if the JSON was misread, since the states below would then mean nothing.
    ASSERT_TRUE(errors.empty());
    auto* animator = o.addComponent<Animator>();
    animator->setController(controller);
    figure->state = "Win";  // overruled by the animator
    frames(1);
    EXPECT_EQ(figure->motion(), FigureMotion::idle);
    // One integer drives both any-state transitions: 1 leads to walk and 0 to idle.
    animator->SetInteger("State", 1);
    frames(2);
    EXPECT_EQ(figure->motion(), FigureMotion::walk);
    float before = figure->pose().upperLeg[0];
    frames(10);
    float after = figure->pose().upperLeg[0];
    // Ten frames are a sixth of a second. The absolute difference accepts a swing either way.
    EXPECT_GT(std::abs(after - before), 5) << "the legs swing as it walks";
    // At scale 0 the frames still run but no game time passes, so the angle must be exactly equal,
    // not merely near.
    e.time().setTimeScale(0);
    frames(10);
    EXPECT_EQ(figure->pose().upperLeg[0], after) << "a frozen game freezes the walk";
}

TEST_F(CharacterFigureTest, KnockedDownFallsOverOnceAndStaysDown) {
    figure->state = "HitByFridge";
    EXPECT_EQ(figure->pose().lying, 0);
    // 15 frames are 0.25 s, which must fall inside the drop; 60 more make 1.25 s, by when lying
    // has stopped at exactly 1.
    frames(15);
    float halfway = figure->pose().lying;
    EXPECT_GT(halfway, 0.1f);
    EXPECT_LT(halfway, 0.9f);
    frames(60);
    EXPECT_EQ(figure->pose().lying, 1);
    figure->state = "idle";
    // One frame is enough to stand again: leaving the state does not play the fall backwards.
    frames(1);
    EXPECT_EQ(figure->pose().lying, 0);
}

TEST_F(CharacterFigureTest, FacesWhereItsYawTurnsIt) {
    struct Case {
        float yaw;
        CharacterFigure::Facing facing;
    };
    const Case cases[] = {{90, CharacterFigure::Facing::right},
                          {-90, CharacterFigure::Facing::left},
                          {-180, CharacterFigure::Facing::camera},
                          {0, CharacterFigure::Facing::right}};
    for (const Case& c : cases) {
        o.transform().setEulerAngles({0, c.yaw, 0});
        EXPECT_EQ(figure->facing(), c.facing) << c.yaw;
    }
}

TEST_F(CharacterFigureTest, StyleColoursUnlessDataSetsItsOwn) {
    figure->style = FigureStyle::boy;
    EXPECT_EQ(figure->palette().accent, CharacterFigure::defaultPalette(FigureStyle::boy).accent);
    figure->accentColor = *Color::parse("#00ff00");
    EXPECT_EQ(figure->palette().accent, *Color::parse("#00ff00"));
    // A worn style comes over both; a transparent one takes itself off again.
    figure->setMaterialColor(Drawable::kWornAccent, *Color::parse("#0000ff"));
    EXPECT_EQ(figure->palette().accent, *Color::parse("#0000ff"));
    figure->setMaterialColor(Drawable::kWornAccent, {0, 0, 0, 0});
    EXPECT_EQ(figure->palette().accent, *Color::parse("#00ff00"));
    // The height was not set so far, so the style's default counts; the 2 set next wins over it.
    EXPECT_EQ(figure->resolvedHeight(), CharacterFigure::defaultHeight(FigureStyle::boy));
    figure->height = 2;
    EXPECT_EQ(figure->resolvedHeight(), 2);
}

}  // namespace
