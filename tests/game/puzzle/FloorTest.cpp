/*
 * Hands collisions straight to a floor and checks its two effects: a character that lands is
 * marked as grounded, and a gorilla's landing also shows the dust object.
 */
#include "game/puzzle/Floor.h"

#include "../characters/LegacyRig.h"
#include "game/characters/Milo.h"
#include "game/characters/NPC.h"

namespace {

class FloorTest : public LegacyRig {
protected:
    static void land(Floor& f, engine::Object& who) {
        engine::Contact c;
        c.other = &who;
        f.onCollisionEntered3D(c);
    }
};

TEST_F(FloorTest, EveryCharacterIsGroundedAndOnlyTheGorillaRaisesTheDust) {
    engine::Object& dust = point("Dust", {0, 0, 0});
    dust.setActive(false);
    auto* floor = point("Floor", {0, -1, 0}).addComponent<Floor>();
    floor->onGroundPaticle = &dust;

    auto* boy = point("Milo", {0, 0, 0}).addComponent<Milo>();
    land(*floor, boy->object());
    EXPECT_TRUE(boy->isCharacterOnground);
    EXPECT_FALSE(dust.activeSelf());

    engine::Object& crate = point("Crate", {0, 0, 0});
    // The crate lands before the gorilla because the dust is not hidden again in this test;
    // afterwards the check could not tell who raised it.
    land(*floor, crate);
    EXPECT_FALSE(dust.activeSelf());

    // The NPC's kind is left at its default here.
    auto* gorilla = point("Gorilla", {0, 0, 0}).addComponent<NPC>();
    land(*floor, gorilla->object());
    EXPECT_TRUE(gorilla->isCharacterOnground);
    EXPECT_TRUE(dust.activeSelf());
}

TEST_F(FloorTest, AFloorWithoutDustStillGroundsTheGorilla) {
    // `onGroundPaticle` stays unset, so grounding must not depend on there being dust to show.
    auto* floor = point("Floor", {0, -1, 0}).addComponent<Floor>();
    auto* gorilla = point("Gorilla", {0, 0, 0}).addComponent<NPC>();
    land(*floor, gorilla->object());
    EXPECT_TRUE(gorilla->isCharacterOnground);
}

}  // namespace
