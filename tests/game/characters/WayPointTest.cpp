/*
 * Follows characters to the stops they are sent to and checks what happens on arrival. An active
 * stop finds the control of its named character, waits, sends it walking, and is reached when that
 * character enters its volume. Arrival then fires onPathEnd and starts the timed pose, the turns
 * and the object switches. The switches keep running without a control, so the tests also cover a
 * character that is missing or destroyed. Time is advanced by frames, and checks sit shortly
 * before and after each delay.
 */
#include "game/characters/WayPoint.h"

#include <gtest/gtest.h>

#include "CharacterRig.h"
#include "game/audio/TeacherDialogueHandler.h"
#include "game/characters/AnimState.h"

using namespace engine;

namespace {

class WayPointTest : public CharacterRig {
protected:
    // Frames until the stop is reached, or -1 within the limit.
    int untilReached(const WayPoint& w, double limit = 10) {
        // The limit is in seconds and turns into frames at 60 a second: 10 s allows 600 tries.
        for (int n = 1; n <= static_cast<int>(limit * 60); ++n) {
            frames(1);
            if (w.isReached) return n;
        }
        return -1;
    }
    Object& switchable(const char* name, bool active) {
        Object& o = e.createObject(name);
        o.setActive(active);
        return o;
    }
    // Angle in degrees between the character's rotation and a pure yaw, so any tilt counts as
    // error too.
    static float facingError(const CharacterControl& c, float yaw) {
        return Quat::angle(c.transform().rotation(), Quat::euler(0, yaw, 0));
    }
};

TEST_F(WayPointTest, ApproachThenArrivalSequenceInOrder) {
    CharacterControl& teacher = character(Characters::TEACHER, {0, 0, 0}, true);
    Object& shown = switchable("Shown", false);
    Object& hidden = switchable("Hidden", true);
    // Created inactive so that the waits, turns and switches below are set before the stop starts.
    WayPoint& w = stop(Characters::TEACHER, {4, 0, 0}, false);
    w.waitBeforeStart = 0.5f;
    w.waitBeforeEnd = 1;
    w.waitAfterEnd = 1;
    w.characterFaceType = CharacterMoveType::FaceTargetRight;
    w.characterFaceTypeOnEnd = CharacterMoveType::FaceCamera;
    w.animOnReach = AnimState::Win;
    w.ObjectsToEnable = {&shown};
    w.timeToEnable = {0.5f};
    w.ObjectsToDisable = {&hidden};
    w.timeToDisable = {1.5f};
    int pathEnds = 0;
    bool reachedWhenFired = false;
    w.onPathEnd.addListener([&] {
        ++pathEnds;
        // Records the flag at the moment of the event: a listener must already find the stop
        // marked as reached.
        reachedWhenFired = w.isReached;
    });
    frames(30);  // settled on the floor

    w.object().setActive(true);
    frames(1);
    EXPECT_EQ(w.characterControlTemp.get(), &teacher);
    EXPECT_EQ(state(teacher), static_cast<int>(AnimState::catchAnim));
    // The start wait is 0.5 s: after 0.4 s the character has not moved, and after 0.6 s it is
    // walking.
    seconds(0.4);
    EXPECT_NEAR(x(teacher), 0.0f, 1e-4f);
    seconds(0.2);
    EXPECT_EQ(state(teacher), static_cast<int>(AnimState::walk));
    EXPECT_EQ(teacher.destinationPoint.get(), &w);
    EXPECT_GT(x(teacher), 0.0f);

    ASSERT_GT(untilReached(w), 0);
    EXPECT_EQ(state(teacher), static_cast<int>(AnimState::idle));
    EXPECT_FALSE(teacher.destinationPoint);
    EXPECT_EQ(pathEnds, 1);
    EXPECT_TRUE(reachedWhenFired);
    // The collider is switched off on arrival, so crossing the volume again cannot fire the stop
    // twice.
    EXPECT_FALSE(w.object().getComponent<BoxCollider>()->enabled());
    // Yaw 90 is the facing expected from FaceTargetRight; it has to hold until the closing turn.
    EXPECT_LE(facingError(teacher, 90), 0.5f);

    seconds(0.4);
    EXPECT_FALSE(shown.activeSelf());
    seconds(0.2);  // 0.6 s after arrival
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_EQ(state(teacher), static_cast<int>(AnimState::idle));
    // The pose waits for waitBeforeEnd, 1 s after arrival: still idle at 0.6 s, Win at 1.1 s.
    seconds(0.5);  // 1.1 s
    EXPECT_EQ(state(teacher), static_cast<int>(AnimState::Win));
    EXPECT_TRUE(hidden.activeSelf());
    EXPECT_LE(facingError(teacher, 90), 0.5f);
    seconds(0.5);  // 1.6 s
    EXPECT_FALSE(hidden.activeSelf());
    // Both waits of 1 s are over at 2 s, when the turn towards the camera begins. It takes time,
    // so it is first seen in progress and checked for its result 3 s later.
    seconds(0.5);  // 2.1 s: the final turn is under way
    EXPECT_TRUE(teacher.isTurning());
    seconds(3);
    EXPECT_LE(facingError(teacher, -180), 0.5f);
    // Still one event after the entire sequence: the end of the waits does not fire it again.
    EXPECT_EQ(pathEnds, 1);
}

TEST_F(WayPointTest, LastStopEndsTheTeachersChatterWhoeverWalksIt) {
    Object& talker = e.createObject("Dialogue");
    auto* dialogue = talker.addComponent<TeacherDialogueHandler>();
    // The stop reaches the dialogue through the shared references, so it has to be registered
    // before the walk.
    refs->TeacherDialogueHandler = dialogue;
    CharacterControl& milo = character(Characters::MILO, {0, 0, 0}, true);
    WayPoint& w = stop(Characters::MILO, {3, 0, 0});
    w.isLastWaypoint = true;
    frames(30);
    // Half a second in, the walk is still under way and the chatter must not have been cut early.
    EXPECT_TRUE(dialogue->isChattering());
    EXPECT_FALSE(w.isReached);
    ASSERT_GT(untilReached(w), 0);
    EXPECT_FALSE(dialogue->isChattering());
    EXPECT_GT(x(milo), 2.0f);
}

TEST_F(WayPointTest, OnlyTheNamedCharacterFiresAStopItCrosses) {
    CharacterControl& milo = character(Characters::MILO, {0, 0, 0}, true);
    CharacterControl& pia = character(Characters::PIA, {-3, 0, 0}, true);
    WayPoint& piaStop = stop(Characters::PIA, {3, 0, 0});
    // Holds Pia back for 4 s, so Milo crosses her stop at 3 while she is still waiting at -3.
    piaStop.waitBeforeStart = 4;
    WayPoint& miloStop = stop(Characters::MILO, {6, 0, 0});
    // Milo must arrive within 3.5 s, before Pia sets off.
    ASSERT_GT(untilReached(miloStop, 3.5), 0);
    EXPECT_GT(x(milo), 5.0f);
    EXPECT_FALSE(piaStop.isReached);
    // Milo's passage must leave the collider on, or Pia could not trigger her stop later.
    EXPECT_TRUE(piaStop.object().getComponent<BoxCollider>()->enabled());
    ASSERT_GT(untilReached(piaStop, 4), 0);
    EXPECT_GT(x(pia), 2.0f);
    // Entering the volume is enough, so she arrives before reaching its centre at 3.
    EXPECT_LT(x(pia), 3.0f);
}

TEST_F(WayPointTest, ArrivalWithoutAResolvedControlStillCompletes) {
    Object& shown = switchable("Shown", false);
    WayPoint& w = stop(Characters::OSRIC, {3, 0, 0});
    w.ObjectsToEnable = {&shown};
    w.timeToEnable = {0.5f};
    int pathEnds = 0;
    w.onPathEnd.addListener([&] { ++pathEnds; });
    // Osric does not exist yet, so the stop looks for a control and finds none.
    frames(2);
    EXPECT_FALSE(w.characterControlTemp);
    // Arrives on its own, standing in the volume.
    CharacterControl& osric = character(Characters::OSRIC, {3, 0, 0}, true);
    // Fear marks the animation: if the sequence touched this late control, the final check would
    // find another state.
    osric.setAnimatorStates(static_cast<int>(AnimState::Fear));
    frames(2);
    EXPECT_TRUE(w.isReached);
    EXPECT_EQ(pathEnds, 1);
    seconds(3);
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_EQ(state(osric), static_cast<int>(AnimState::Fear));
}

TEST_F(WayPointTest, ControlGoneMidSequenceLeavesTheSwitchesRunning) {
    // Placed 0.1 from the stop, so arrival comes at once and the test is about what follows.
    CharacterControl& arlo = character(Characters::ARLO, {2.9f, 0, 0}, true);
    Object& hidden = switchable("Hidden", true);
    WayPoint& w = stop(Characters::ARLO, {3, 0, 0});
    w.waitBeforeEnd = 0.2f;
    w.ObjectsToDisable = {&hidden};
    w.timeToDisable = {1};
    ASSERT_GT(untilReached(w, 1), 0);
    // Destroyed before the 0.2 s wait ends, so the pose and turn steps come due with no control,
    // while the switch at 1 s must still happen.
    e.destroy(arlo);
    seconds(1.2);
    EXPECT_FALSE(w.characterControlTemp);
    EXPECT_FALSE(hidden.activeSelf());
}

TEST_F(WayPointTest, MissingDelaySwitchesAtOnceAndTheRestStillRun) {
    character(Characters::PIA, {3, 0, 0}, true);
    Object& first = switchable("First", false);
    Object& second = switchable("Second", false);
    WayPoint& w = stop(Characters::PIA, {3, 0, 0});
    w.ObjectsToEnable = {&first, &second};
    // One delay for two objects: the second has no entry and is treated as having none to wait
    // for.
    w.timeToEnable = {1};
    ASSERT_GT(untilReached(w, 1), 0);
    frames(1);
    // One frame separates the cases: the first object still has its 1 s ahead, the second is
    // already on.
    EXPECT_FALSE(first.activeSelf());
    EXPECT_TRUE(second.activeSelf());
    seconds(1);
    EXPECT_TRUE(first.activeSelf());
}

}  // namespace
