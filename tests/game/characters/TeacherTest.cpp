/*
 * Takes the teacher through pacing, being pranked, chasing a child and catching it. The helper
 * builds the level around her and fills in the level data before she is activated, because she
 * copies the prank point, target and hidden object from it on creation. After that the tests steer
 * her by setting flags or by calling action, setTarget or Reaction, then read her position, her
 * animator booleans and the manager's win and loss flags. A panel time of 2 s sets when a level
 * ends.
 */
#include "game/characters/Teacher.h"

#include "LegacyRig.h"
#include "game/characters/ObjectCollector.h"

namespace {

using engine::Vec3;

class TeacherTest : public LegacyRig {
protected:
    // Miss Grove at the origin pacing between -1 and 1, the prank point 3 to her left and
    // Milo 4 to her left.
    Teacher& teacher(float speed = 2) {
        prank = &point("PrankPoint", {-3, 0, 0});
        milo = &figure("Milo", {-4, 0, 0}, "Animators/LegacyChild");
        effect = &point("Confetti", {0, 0, 0});
        effect->setActive(false);
        data->prankPoint = prank;
        data->targetplayer = milo;
        data->levelCompleteEffect = effect;
        data->panelShowTime = 2;
        engine::Object& o = figure("MissGrove", {0, 0, 0}, "Animators/LegacyTeacher");
        // Configured before she is created, as data would.
        o.setActive(false);
        o.transform().setEulerAngles({0, -90, 0});
        auto* t = o.addComponent<Teacher>();
        t->_leveldata = data;
        t->movSpeed = speed;
        t->xMinLimit = -1;
        t->xMaxLimit = 1;
        t->isMoving = true;
        std::vector<engine::DataError> errors;
        // Loaded into a separate field, so she starts on the ordinary controller and has this one
        // ready for the chase.
        t->secondaryAnimator =
            engine::AnimatorOverride::load(e.loader(), "Animators/LegacyTeacherChase", errors);
        o.setActive(true);
        return *t;
    }
    static bool boolOf(const Teacher& t, const char* name) {
        return t.object().getComponent<engine::Animator>()->GetBool(name);
    }

    engine::Object* prank = nullptr;
    engine::Object* milo = nullptr;
    engine::Object* effect = nullptr;
};

TEST_F(TeacherTest, CreationTakesThePrankPointTheHiddenObjectAndTheTargetFromTheLevel) {
    // Activation happens inside the helper, so the copies must be in place before any frame has
    // run.
    Teacher& t = teacher();
    EXPECT_EQ(t.prankPoint.get(), prank);
    EXPECT_EQ(t.destinationPoint.get(), milo);
    EXPECT_TRUE(t._anim);
}

TEST_F(TeacherTest, SheTurnsAtHerLimitsAndWithCrossedLimitsTheRightOneWins) {
    const struct {
        // With crossed limits she starts left of the right limit's reach and heads left at once,
        // so her highest x is the start, 0. Her lowest x is compared only when the limits are in
        // order.
        float lo, hi, expectLo, expectHi;
    } cases[] = {{-1, 1, -1, 1}, {1, -1, -2.1f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lo);
        Teacher& t = teacher();
        t.xMinLimit = c.lo;
        t.xMaxLimit = c.hi;
        float lowest = 0, highest = 0;
        // 180 frames at 2 units a second cover 6 units; reaching one limit, the other and the
        // first again takes 1 + 2 + 2 = 5.
        for (int i = 0; i < 180; ++i) {
            frames(1);
            lowest = std::min(lowest, x(t.object()));
            highest = std::max(highest, x(t.object()));
        }
        // Each frame moves her 1/30 of a unit, so she turns within a step of a limit.
        EXPECT_NEAR(highest, c.expectHi, 0.05f);
        if (c.lo < c.hi) {
            EXPECT_NEAR(lowest, c.expectLo, 0.05f);
        }
        EXPECT_TRUE(boolOf(t, "isRun"));
        e.destroy(t.object());
        frames(1);
    }
}

TEST_F(TeacherTest, PrankedSheWalksToThePrankPointOrPlaysItInPlaceAndWinsAfterThePanelTime) {
    for (bool moving : {true, false}) {
        SCOPED_TRACE(moving);
        Teacher& t = teacher();
        t.isMoving = moving;
        t.action(true);
        // The walk of 2.7 units takes 1.35 s, so at 1.9 s she has arrived but the 2 s panel time
        // has not run out.
        seconds(1.9);
        EXPECT_FALSE(manager->isLevelCompleted);
        EXPECT_TRUE(boolOf(t, "isPrankDone"));
        // The flag follows the walk: the prank played in place leaves it unset.
        EXPECT_EQ(t.isEnemyDown, moving);
        // She stops at the first step within 0.3 of the point.
        EXPECT_NEAR(x(t.object()), moving ? -2.7f : 0.0f, 0.04f);
        seconds(0.2);
        EXPECT_TRUE(manager->isLevelCompleted);
        EXPECT_TRUE(effect->activeSelf());
        EXPECT_FALSE(manager->isPlayerCaught);
        // The helper makes a full new set each time, so the old one is removed and the win flag
        // cleared before the second round.
        for (auto* o : {&t.object(), milo, prank, effect}) e.destroy(*o);
        manager->isLevelCompleted = false;
        frames(1);
    }
}

TEST_F(TeacherTest, SentAfterAChildTooFarSheFreezesWhenThePanelTimeRunsOut) {
    Teacher& t = teacher(1);
    // Ten units at 1 a second cannot be covered in 2 s, so the time limit has to end this chase
    // and not her arrival.
    milo->transform().setPosition({-10, 0, 0});
    auto* anim = t.object().getComponent<engine::Animator>();
    auto before = anim->controller();
    t.action(false);
    // The controller changes within action itself, before a frame is run.
    EXPECT_NE(anim->controller(), before);
    seconds(2.1);
    EXPECT_TRUE(manager->isPlayerCaught);
    const float stopped = x(t.object());
    // Beyond her pacing limit of -1, which shows that the chase is not held by it.
    EXPECT_LT(stopped, -1.5f);
    seconds(1);
    EXPECT_FLOAT_EQ(x(t.object()), stopped);
}

TEST_F(TeacherTest, SetTargetLosesAtOnceAndSheNeverWalksToTheNewTarget) {
    Teacher& t = teacher();
    // Random pacing is switched off so that any movement seen later would come from the new
    // target.
    t.canMoveRandom = false;
    engine::Object& pia = point("Pia", {5, 0, 0});
    t.canCaught = true;
    t.setTarget(&pia);
    EXPECT_EQ(t.destinationPoint.get(), &pia);
    // With canCaught already set, the loss is declared inside setTarget, with Pia still 5 units
    // away.
    EXPECT_TRUE(manager->isPlayerCaught);
    seconds(1);
    EXPECT_FLOAT_EQ(x(t.object()), 0);
    // Asking for the prank afterwards does not set her walking either.
    t.action(true);
    seconds(1);
    EXPECT_FLOAT_EQ(x(t.object()), 0);
}

TEST_F(TeacherTest, RunningSheCapturesWithinHalfAUnitAndHidesTheWalls) {
    Teacher& t = teacher(1);
    engine::Object& wall = point("Wall", {0, 0, 0});
    manager->Walls = {&wall};
    t.canRunTowardsTarget = true;
    t.Reaction();
    seconds(1);
    // The first frame at her own speed, then 1.5 a second.
    EXPECT_NEAR(x(t.object()), -1.5f, 0.05f);
    EXPECT_NEAR(t.object().getComponent<engine::Animator>()->GetFloat("Run"), 1, 1e-6);
    // Milo is at -4, so she halts at -3.5; 3.5 units at 1.5 a second take about 2.3 s of the 3 s
    // run.
    seconds(2);
    EXPECT_TRUE(manager->isPlayerCaught);
    EXPECT_TRUE(boolOf(t, "isMiloCapture"));
    EXPECT_FALSE(wall.activeSelf());
    EXPECT_NEAR(x(t.object()), -3.5f, 0.05f);
    // Reaction alone never ends the level from her side.
    EXPECT_FALSE(manager->isLevelCompleted);
}

TEST_F(TeacherTest, WalkingUpToTheChildSheSwapsTheHiddenObjectForTheHandItemOfItsId) {
    Teacher& t = teacher();
    engine::Object& hidden = point("Cake", {-4, 0, 0});
    hidden.addComponent<ObjectCollector>()->ObjectId = 1;
    engine::Object& a = point("Bouquet", {0, 1, 0});
    engine::Object& b = point("CakeInHand", {0, 1, 0});
    a.setActive(false);
    b.setActive(false);
    // The first teacher read the level data before it named a hidden object, so a fresh one is
    // created after objectToHide is set.
    e.destroy(t.object());
    frames(1);
    data->objectToHide = &hidden;
    Teacher& fresh = teacher();
    // The cake's ObjectId of 1 picks the entry at index 1, counted from zero: the cake in hand,
    // not the bouquet.
    fresh.handItems = {&a, &b};
    fresh.hasObjectToHide = true;
    fresh.canCaught = true;
    // Milo is 4 units away, at most 2 s of walking at speed 2.
    seconds(2.5);
    EXPECT_TRUE(manager->isPlayerCaught);
    EXPECT_TRUE(boolOf(fresh, "isPrankDone"));
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
}

TEST_F(TeacherTest, ObjectsToEnableCountDownByTheRunningTimeSoALateGameShowsThemAtOnce) {
    // The clock has to be well past the 5 s set below; one frame is then enough for the countdown
    // to be over.
    seconds(60);
    Teacher& t = teacher();
    engine::Object& puddle = point("Puddle", {0, 0, 0});
    puddle.setActive(false);
    t.hasObjectsToEnable = true;
    t.EnableObjects = &puddle;
    t.timeToEnableObjects = 5;
    t.isPranked = true;
    frames(1);
    EXPECT_TRUE(puddle.activeSelf());
}

}  // namespace
