/*
 * Checks CharacterControl's three jobs: walking to a destination, setting animator states and
 * turning to a yaw. Walks and turns advance by a pass per frame, so tests count frames and compare
 * positions or rotations with the expected steps. A walk remembers the state shown when it starts,
 * shows fall while off the ground, and later returns to the remembered state. Walks here use a
 * stop set by hand as destinationPoint before moveThePlayer is called.
 */
#include "game/characters/CharacterControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CharacterRig.h"
#include "game/characters/AnimState.h"
#include "render/FigureMotion.h"

using namespace engine;

namespace {

class CharacterControlTest : public CharacterRig {
protected:
    // A character at the origin set walking, with `shown`, to a stop the engine leaves alone.
    CharacterControl& walker(float stopX, AnimState shown) {
        CharacterControl& c = character(Characters::TEACHER, {0, 0, 0});
        goal = &stop(Characters::TEACHER, {stopX, 0, 0}, false);
        frames(1);
        // Must come before moveThePlayer, which captures the state shown at that moment into
        // oldAnimState.
        c.setAnimatorStates(static_cast<int>(shown));
        c.destinationPoint = goal;
        c.moveThePlayer();  // the first pass runs at once
        return c;
    }
    WayPoint* goal = nullptr;
};

float facingError(const CharacterControl& c, float yaw) {
    return Quat::angle(c.transform().rotation(), Quat::euler(0, yaw, 0));
}

// One frame of turning: the rotation blended the fraction `rate` of the way to the yaw.
Quat oneTurnStep(const Quat& q, float yaw, float rate) {
    const Quat target = Quat::euler(0, yaw, 0);
    // A quaternion and its negative are the same rotation, so a negative dot means the target is
    // written the long way round. From yaw -120 to 90 the dot is about -0.26; flipping the sign
    // turns through 150 degrees instead of 210.
    const float sign = q.dot(target) < 0 ? -1.0f : 1.0f;
    return Quat{q.x + (sign * target.x - q.x) * rate, q.y + (sign * target.y - q.y) * rate,
                q.z + (sign * target.z - q.z) * rate, q.w + (sign * target.w - q.w) * rate}
        .normalized();
}

TEST_F(CharacterControlTest, StopWithinReachEndsTheWalkAtOnceButCapturesTheState) {
    // The stop is 0.15 away, inside the reach of about 0.2 at which walks end.
    CharacterControl& c = walker(0.15f, AnimState::run);
    EXPECT_EQ(c.oldAnimState, AnimState::run);
    // Were the walk still running it would follow the stop now.
    goal->transform().setPosition({5, 0, 0});
    frames(30);
    EXPECT_EQ(c.transform().position(), (Vec3{0, 0, 0}));
}

TEST_F(CharacterControlTest, WalkGoesStraightAtMoveSpeedAndStopsWithinReach) {
    CharacterControl& c = walker(6, AnimState::walk);
    // With the pass that moveThePlayer ran at once this makes 60 passes, one second of walking,
    // which covers 3 units.
    frames(59);
    EXPECT_NEAR(x(c), 3.0f, 0.01f);
    seconds(3);
    // Together the two bounds put the end between 5.79 and 5.81, about 0.2 short of the stop.
    EXPECT_NEAR(x(c), 6.0f, 0.21f);
    EXPECT_LT(x(c), 6.0f - 0.19f);
}

TEST_F(CharacterControlTest, AirborneShowsFallAndHoldsThenTheWalkResumesOnTheSecondGroundedPass) {
    CharacterControl& c = walker(20, AnimState::walk);
    frames(10);
    EXPECT_EQ(state(c), static_cast<int>(AnimState::walk));

    floor->setActive(false);
    frames(1);
    // Read only after a frame without the floor, since the hold is expected from the pass that
    // notices the fall onwards.
    const float heldAt = x(c);
    frames(5);
    EXPECT_EQ(state(c), static_cast<int>(AnimState::fall));
    EXPECT_EQ(x(c), heldAt);

    floor->setActive(true);
    // The first pass back on the ground already moves the character and sets currentAnimState to
    // walk, while the animator still reads fall. It shows walk one frame later.
    frames(1);
    EXPECT_EQ(state(c), static_cast<int>(AnimState::fall));
    EXPECT_GT(x(c), heldAt);
    EXPECT_EQ(c.currentAnimState, AnimState::walk);
    frames(1);
    EXPECT_EQ(state(c), static_cast<int>(AnimState::walk));
}

TEST_F(CharacterControlTest, RemovedDestinationEndsTheWalk) {
    CharacterControl& c = walker(20, AnimState::walk);
    frames(5);
    e.destroy(goal->object());
    // Gives the removal time to take effect before the position is noted; the walk must not move
    // the character after that.
    frames(2);
    const float at = x(c);
    frames(10);
    EXPECT_EQ(x(c), at);
}

struct StateCase {
    const char* name;
    int value;
    bool animatorActive;
    int expected;
};

class SetAnimatorStates : public CharacterRig, public ::testing::WithParamInterface<StateCase> {};

TEST_P(SetAnimatorStates, WritesStateOnlyForRealValuesOnAnActiveAnimator) {
    const StateCase& t = GetParam();
    CharacterControl& c = character(Characters::PIA, {0, 0, 0});
    frames(1);
    // Starts from Win, value 5, so a refused call shows up as an unchanged 5 in both the field and
    // the animator.
    c.setAnimatorStates(static_cast<int>(AnimState::Win));
    c.object().setActive(t.animatorActive);
    c.setAnimatorStates(t.value);
    EXPECT_EQ(static_cast<int>(c.currentAnimState), t.expected);
    EXPECT_EQ(state(c), t.expected);
}

// Of the low values only -1 is refused; 0 is a real state and must be written. An inactive object
// keeps its old state even for a valid value.
INSTANTIATE_TEST_SUITE_P(
    CharacterControl, SetAnimatorStates,
    ::testing::Values(StateCase{"NoAnimation", -1, true, 5}, StateCase{"Fear", 18, true, 18},
                      StateCase{"inactive", 18, false, 5}, StateCase{"idle", 0, true, 0}),
    [](const ::testing::TestParamInfo<StateCase>& p) { return std::string(p.param.name); });

TEST_F(CharacterControlTest, TurnToTheCameraIsSmoothAtTheRotationRateAndEndsFacingIt) {
    CharacterControl& c = character(Characters::TEACHER, {0, 0, 0});
    c.transform().setEulerAngles({0, -90, 0});
    frames(1);
    c.PlayerRotation(static_cast<int>(CharacterMoveType::FaceCamera));
    EXPECT_EQ(c.rotationValue, -180.0f);
    // Each frame blends the rotation the fraction frame time x RotationSpeed of the way.
    const float rate = kFrame * c.RotationSpeed;
    float remaining = facingError(c, -180);
    int turnFrames = 0;
    // The cap of 600 frames, ten seconds, keeps a turn that never ends from hanging the test.
    while (c.isTurning() && turnFrames < 600) {
        const Quat expected = oneTurnStep(c.transform().rotation(), -180, rate);
        frames(1);
        ++turnFrames;
        const float now = facingError(c, -180);
        // The frame that ends the turn is left out of the step check; it only has to come closer
        // and finish within the final tolerance.
        if (c.isTurning()) {
            EXPECT_LE(Quat::angle(c.transform().rotation(), expected), 0.1f) << turnFrames;
        }
        EXPECT_LT(now, remaining);
        remaining = now;
    }
    EXPECT_FALSE(c.isTurning());
    EXPECT_LE(facingError(c, -180), 0.5f);
    EXPECT_GT(turnFrames, 30);  // smooth, not a snap
    EXPECT_LT(turnFrames, 120);
}

TEST_F(CharacterControlTest, NewTurnReplacesTheOneInProgress) {
    CharacterControl& c = character(Characters::TEACHER, {0, 0, 0});
    c.transform().setEulerAngles({0, -90, 0});
    frames(1);
    c.PlayerRotation(-180);
    frames(10);
    c.PlayerRotation(90);
    // Only one turn acts: a frame covers a single step of the rate.
    const Quat expected = oneTurnStep(c.transform().rotation(), 90, kFrame * c.RotationSpeed);
    frames(1);
    EXPECT_LE(Quat::angle(c.transform().rotation(), expected), 0.1f);
    seconds(4);
    EXPECT_FALSE(c.isTurning());
    EXPECT_LE(facingError(c, 90), 0.5f);
}

TEST_F(CharacterControlTest, InactiveCharacterKeepsTheTargetWithoutTurningOrWalking) {
    CharacterControl& c = character(Characters::TEACHER, {0, 0, 0});
    WayPoint& far = stop(Characters::TEACHER, {20, 0, 0}, false);
    frames(1);
    c.object().setActive(false);
    c.destinationPoint = &far;
    c.moveThePlayer();
    c.PlayerRotation(90);
    // The requested yaw is stored even though no turn starts.
    EXPECT_EQ(c.rotationValue, 90.0f);
    EXPECT_FALSE(c.isTurning());
    c.object().setActive(true);
    // Neither the walk nor the turn asked for while inactive may start once the character is
    // active again.
    frames(30);
    EXPECT_EQ(x(c), 0.0f);
    EXPECT_LE(facingError(c, 0), 0.01f);
}

// Every state value drives the game's animator into the state of its own name,
// and the drawn figure takes a pose that fits it.
TEST_F(CharacterControlTest, CharacterAnimatorHasAStateForEveryValue) {
    CharacterControl& c = character(Characters::TEACHER, {0, 0, 0});
    frames(1);
    auto* animator = c.object().getComponent<Animator>();
    for (auto& [value, name] : kAnimStateNames) {
        // setAnimatorStates ignores this value, so the animator would still show the state before
        // it.
        if (value == AnimState::NoAnimation) continue;
        c.setAnimatorStates(static_cast<int>(value));
        // A third of a second, to let the animator arrive in the new state before its name is
        // read.
        frames(20);
        EXPECT_EQ(animator->currentStateName(), name);
        // Only the idle state may be drawn with the idle motion; for another state it would mean
        // that no fitting pose was found.
        if (value != AnimState::idle) {
            EXPECT_NE(motionForState(animator->currentStateName()), FigureMotion::idle) << name;
        }
    }
}

}  // namespace
