/*
 * Checks how an enemy leaves his wandering once a platform opens. With the prank not done he runs
 * to his destination and stays up; with it done he goes to the prank point and falls. Both tests
 * build the same scene, then flip flags on the gate and the level's manager and watch his
 * position.
 */
#include "game/characters/EnemyCharacter.h"

#include "LegacyRig.h"
#include "game/characters/Platform.h"

namespace {

class EnemyCharacterTest : public LegacyRig {
protected:
    // Arlo wandering between x 1 and 2 in his pen; the gate is a platform.
    EnemyCharacter& arlo() {
        gate = point("Gate", {0, 0, 0}).addComponent<Platform>();
        engine::Object& o = figure("Arlo", {1.5f, 0, 0}, "Animators/LegacyChild");
        // Kept inactive until the fields are filled, so he is not active with half his settings.
        o.setActive(false);
        auto* a = o.addComponent<EnemyCharacter>();
        a->_platform = gate;
        a->movSpeed = 1;
        a->xMinLimit = 1;
        a->xMaxLimit = 2;
        // The wander points lie outside the limits of 1 and 2, so it is the limits that turn him
        // round.
        a->wanderPoint1 = &point("Right", {2.2f, 0, 0});
        a->wanderPoint2 = &point("Left", {0.8f, 0, 0});
        a->destinationPoint = &point("Trumpet", {-2, 0, 0});
        a->prankPoint = &point("PrankPoint", {-1, 0, 0});
        o.setActive(true);
        return *a;
    }

    Platform* gate = nullptr;
};

TEST_F(EnemyCharacterTest, WandersInsideItsLimitsUntilThePlatformOpens) {
    EnemyCharacter& a = arlo();
    float lo = 10, hi = -10;
    for (int i = 0; i < 300; ++i) {
        frames(1);
        lo = std::min(lo, x(a.object()));
        hi = std::max(hi, x(a.object()));
    }
    EXPECT_NEAR(lo, 1, 0.05f);
    EXPECT_NEAR(hi, 2, 0.05f);
    EXPECT_TRUE(a.object().getComponent<engine::Animator>()->GetBool("isRun"));

    gate->isOpen = true;
    // From x 2 at the farthest he has 4 units to go, which takes 4 s at speed 1.
    seconds(5);
    EXPECT_FLOAT_EQ(x(a.object()), -2);
    EXPECT_FALSE(a.isEnemyDown);
}

TEST_F(EnemyCharacterTest, OnceThePrankIsDoneItLandsExactlyOnThePrankPoint) {
    EnemyCharacter& a = arlo();
    gate->isOpen = true;
    manager->isPrankDone = true;
    // The prank point is 2.5 units from his start, so at speed 1 he is still on his way after 1 s
    // and there before 3 s.
    seconds(1);
    EXPECT_FALSE(a.isEnemyDown);
    seconds(2);
    EXPECT_FLOAT_EQ(x(a.object()), -1);
    EXPECT_TRUE(a.isEnemyDown);
    EXPECT_TRUE(a.object().getComponent<engine::Animator>()->GetBool("isPrankDone"));
}

}  // namespace
