/*
 * Drives a gorilla NPC through its landing roar, its walk to a target and the object switches that
 * follow its stop. The gorilla is built by one helper, which also makes the target, a hidden cage
 * and a visible banana that the tests watch. Movement needs both a release through action and the
 * end of the roar, so tests that are not about the roar call RoarAnimEnd directly. Reaction and
 * playLooseAnimations are then called by hand to check the end of a level.
 */
#include "game/characters/NPC.h"

#include "LegacyRig.h"

namespace {

class NPCTest : public LegacyRig {
protected:
    // The gorilla at the origin facing left, its target `distance` to its left.
    NPC& gorilla(float distance, float stopDistance = 1) {
        target = &point("MissGrove", {-distance, 0, 0});
        cage = &point("Cage", {0, 0, 0});
        cage->setActive(false);
        banana = &point("Banana", {0, 0, 0});
        engine::Object& o = figure("Gorilla", {0, 0, 0}, "Animators/LegacyGorilla");
        // Held inactive while its fields are filled in, so that activation sees the finished
        // setup.
        o.setActive(false);
        auto* n = o.addComponent<NPC>();
        n->movSpeed = 2;
        n->stopDistance = stopDistance;
        n->destinationPoint = target;
        n->winAnimStateBool = "isVictory";
        n->objectsToEnable = {cage};
        // Delays pair with objects by index: the cage appears after 0.5 s, the banana goes without
        // delay.
        n->objectsEnableTime = {0.5f};
        n->objectsToDisable = {banana};
        n->objectsDisableTime = {0};
        o.setActive(true);
        return *n;
    }

    engine::Object* target = nullptr;
    engine::Object* cage = nullptr;
    engine::Object* banana = nullptr;
};

TEST_F(NPCTest, ItRoarsOnLandingAndWalksOnlyOnceReleasedAndDoneRoaring) {
    NPC& n = gorilla(5);
    frames(10);
    EXPECT_EQ(stateOf(n.object()), "Idle");

    n.action(false);  // released before it has even landed
    EXPECT_TRUE(n.canAttack);
    n.isCharacterOnground = true;
    frames(30);
    EXPECT_EQ(stateOf(n.object()), "Roar");
    // The release is remembered from before the landing, but the roar still holds the gorilla at x
    // = 0.
    EXPECT_FALSE(n.roarEnded());
    EXPECT_FLOAT_EQ(x(n.object()), 0);

    seconds(2);  // the roar's last event
    EXPECT_TRUE(n.roarEnded());
    frames(30);
    EXPECT_LT(x(n.object()), -0.5f);
    EXPECT_EQ(stateOf(n.object()), "Walk");
}

TEST_F(NPCTest, ItStopsWithinReachAndSwitchesItsObjectsOnce) {
    const struct {
        const char* name;
        float distance;
        // At 2 units a second, the 2 units from 3 away to the stop distance of 1 take about 60
        // frames, so 70 leaves a margin.
        int framesToStop;  // at most
    } cases[] = {{"walks there", 3, 70}, {"starts within reach", 0.5f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NPC& n = gorilla(c.distance);
        n.action(false);
        n.RoarAnimEnd();
        frames(c.framesToStop);
        EXPECT_EQ(n.movSpeed, 0);
        const float stoppedAt = x(n.object());
        // The target sits at x = -distance, so the sum is the gap left: stopping at -2 with
        // distance 3 leaves 1.
        EXPECT_LE(std::abs(stoppedAt + c.distance), 1.0f + 1e-3f);

        frames(1);
        EXPECT_FALSE(banana->activeSelf());
        EXPECT_FALSE(cage->activeSelf());
        seconds(0.5);
        EXPECT_TRUE(cage->activeSelf());
        // Once stopped it never schedules them again.
        cage->setActive(false);
        banana->setActive(true);
        seconds(1);
        EXPECT_FALSE(cage->activeSelf());
        EXPECT_TRUE(banana->activeSelf());
        EXPECT_FLOAT_EQ(x(n.object()), stoppedAt);
    }
}

TEST_F(NPCTest, ASwitchWhoseObjectIsGoneIsSkipped) {
    NPC& n = gorilla(0.5f);
    n.action(false);
    n.RoarAnimEnd();
    frames(1);
    // The cage goes while its 0.5 s switch is still pending; the following second runs past the
    // moment it falls due.
    e.destroy(*cage);
    seconds(1);
    EXPECT_EQ(n.movSpeed, 0);
}

TEST_F(NPCTest, ItsReactionCompletesTheLevelAndItsWinIsItsWinPose) {
    NPC& n = gorilla(5);
    n.action(false);
    n.RoarAnimEnd();
    frames(5);
    n.Reaction();
    EXPECT_FALSE(n.canAttack);
    EXPECT_EQ(n.movSpeed, 0);
    EXPECT_TRUE(manager->isLevelCompleted);
    // Reaction has zeroed the speed, so ten more frames must leave the position unchanged.
    const float at = x(n.object());
    frames(10);
    EXPECT_FLOAT_EQ(x(n.object()), at);

    n.playLooseAnimations();  // its "lose" is the win pose
    frames(10);
    EXPECT_EQ(stateOf(n.object()), "Win");
}

}  // namespace
