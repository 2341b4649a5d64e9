/*
 * Releases pins and checks which effects follow: opening and its tween, switched objects, freezing
 * other pins, and sending or arming the teacher. The rig supplies the manager, child and teacher,
 * which the tests set up before a release and read afterwards. Some effects come at once and
 * others after a delay, so several checks sit on both sides of the expected moment.
 */
#include "game/puzzle/Pin.h"

#include "MainPlatformRig.h"

namespace {

class PinTest : public MainPlatformRig {};

TEST_F(PinTest, AFrozenOrWaitingPinStaysButStillSwitchesItsObjectsAndFreezesOthers) {
    // Each pass gives the pin exactly one reason to stay shut: frozen, or waiting for a pin that
    // is not open. The null entries in the object lists must be skipped.
    for (bool frozen : {true, false}) {
        SCOPED_TRACE(frozen);
        Pin& other = element<Pin>("Other");
        Pin& waited = element<Pin>("Waited");
        Pin& pin = element<Pin>("Pin");
        engine::Object& on = switched("On", false);
        engine::Object& off = switched("Off", true);
        pin.isFreeze = frozen;
        pin.hasDependentPin = !frozen;
        pin.dependentPin = &waited;
        pin.enableObjectsOnPinOpen = {&on, nullptr};
        pin.disableObjectsOnPinOpen = {nullptr, &off};
        pin.canFreezeOther = true;
        pin.freezePins = {&other.object()};
        release(pin);
        EXPECT_FALSE(pin.isOpen);
        EXPECT_FALSE(moving(pin));
        EXPECT_TRUE(on.activeSelf());
        EXPECT_FALSE(off.activeSelf());
        // Freezing is delayed: not yet after 5 frames (0.083 s), done after 7 (0.117 s).
        frames(5);
        EXPECT_FALSE(other.isFreeze);
        frames(2);
        EXPECT_TRUE(other.isFreeze);
        release(other);
        EXPECT_FALSE(other.isOpen);
        // Both passes share one engine, so the first pass's objects are removed before the same
        // names are used again.
        for (auto* o : {&other.object(), &waited.object(), &pin.object(), &on, &off}) e.destroy(*o);
        frames(1);
    }
}

TEST_F(PinTest, WithoutAPrerequisiteEveryReleaseReplaysTheTweenUntilItsColliderIsOff) {
    Pin& pin = element<Pin>("Pin");
    release(pin);
    EXPECT_TRUE(pin.isOpen);
    EXPECT_TRUE(moving(pin));
    EXPECT_TRUE(pin.playerMoves().empty());
    stop(pin);
    // The pin is already open, yet the tween plays again: being open does not block a release.
    release(pin);
    EXPECT_TRUE(moving(pin));
    pin.turnTweenOff();
    EXPECT_FALSE(pin.object().getComponent<engine::BoxCollider>()->enabled());
}

TEST_F(PinTest, ItSendsTheTeacherAfterTheChildAtOnceOnTheGroundLaterInTheAirNeverOncePranked) {
    const struct {
        bool grounded, prankDone;
        // Frames from release to sending: 0 means during the release itself, 60 means a second
        // later.
        int sentAtFrame;  // negative: never
    } cases[] = {{true, false, 0}, {false, false, 60}, {true, true, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grounded * 2 + c.prankDone);
        // Manager and teacher outlast each pass, so what the previous one set is cleared first.
        manager->isPlayerCaught = false;
        manager->isPrankDone = c.prankDone;
        teacher->destinationPoint.reset();
        child->isCharacterOnground = c.grounded;
        Pin& pin = element<Pin>("Pin");
        pin.destinedObject = child;
        release(pin);
        if (c.sentAtFrame > 0) {
            // Checks at frame 58, before the second is up, and then at frame 61, just after it.
            frames(c.sentAtFrame - 2);
            EXPECT_FALSE(manager->isPlayerCaught);
            frames(3);
        }
        EXPECT_EQ(manager->isPlayerCaught, c.sentAtFrame >= 0);
        EXPECT_EQ(teacher->destinationPoint.get(), c.sentAtFrame >= 0 ? &child->object() : nullptr);
        e.destroy(pin.object());
        frames(1);
    }
}

TEST_F(PinTest, ACatchingPinArmsTheTeacherAndPlaysItsTweenOnly) {
    Pin& pin = element<Pin>("DoorPin");
    pin.platformstate = MainPlatform::state::playerCaught;
    pin.canTeacherCaught = true;
    pin.destinedObject = child;
    // A child on the ground would have the teacher sent at once by an ordinary pin; here the
    // catching state must prevent that.
    child->isCharacterOnground = true;
    release(pin);
    EXPECT_TRUE(teacher->canCaught);
    EXPECT_TRUE(moving(pin));
    EXPECT_FALSE(pin.isOpen);
    EXPECT_FALSE(manager->isPlayerCaught);
}

TEST_F(PinTest, ActionMakesTheDependentCharactersReactAfterItsTimeAndCanRedirectOne) {
    Pin& pin = element<Pin>("Pin");
    engine::Object& goal = point("Goal", {4, 0, 0});
    pin.reactionTime = 0.5f;
    // The two lists pair up by index: the child is given true, the teacher false.
    pin.dependentCharacters = {child, teacher};
    pin.dependentCharactersReact = {true, false};
    pin.canSetTarget = true;
    pin.ObjectToSetTarget = &teacher->object();
    pin.targetObj = &goal;
    pin.pinRun = true;
    pin.action();
    // The redirection does not wait for reactionTime; the reactions do, and are checked at 27 and
    // 33 frames around the 30 that 0.5 s takes.
    EXPECT_EQ(teacher->destinationPoint.get(), &goal);
    EXPECT_TRUE(teacher->canRunTowardsTarget);
    seconds(0.45);
    EXPECT_TRUE(child->actions.empty());
    seconds(0.1);
    EXPECT_EQ(child->actions, std::vector<bool>{true});
    EXPECT_TRUE(teacher->canCaught);
    EXPECT_FALSE(teacher->isPranked);
}

TEST_F(PinTest, FreezeOtherFreezesAtOnceWithoutBeingAllowedTo) {
    Pin& other = element<Pin>("Other");
    Pin& pin = element<Pin>("Pin");
    pin.freezePins = {&other.object()};
    // canFreezeOther is not set here, and no frames run before the check, unlike the delayed
    // freezing after a release.
    pin.freezeOther();
    EXPECT_TRUE(other.isFreeze);
}

}  // namespace
