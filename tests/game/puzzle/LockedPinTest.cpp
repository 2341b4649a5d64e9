/*
 * Releases a pin that depends on another, before and after that other one is opened. The refused
 * release leaves it closed and still, yet starts the child's delayed animation.
 */
#include "game/puzzle/LockedPin.h"

#include "MainPlatformRig.h"
#include "game/puzzle/Pin.h"

namespace {

class LockedPinTest : public MainPlatformRig {};

TEST_F(LockedPinTest, ItOpensOnlyAfterItsPinButItsDelayedAnimationsStartEitherWay) {
    Pin& key = element<Pin>("Key");
    LockedPin& locked = element<LockedPin>("Locked");
    locked.hasDependentPin = true;
    locked.dependentPin = &key;
    locked.hasDependentCharacters = true;
    locked.dependentCharacters = {child};
    locked.animatorStrings = {"isScared"};
    locked.animationtime = 0.5f;
    release(locked);
    EXPECT_FALSE(locked.isOpen);
    EXPECT_FALSE(moving(locked));
    // A refusal does not use the pin up: it still offers one move, and offers none once open.
    EXPECT_EQ(locked.playerMoves().size(), 1u);
    seconds(0.55);
    EXPECT_TRUE(child->_anim->GetBool("isScared"));
    // No sound, no freezing and no teacher on this kind: only the tween.
    release(key);
    release(locked);
    EXPECT_TRUE(locked.isOpen);
    EXPECT_TRUE(moving(locked));
    EXPECT_TRUE(locked.playerMoves().empty());
    EXPECT_FALSE(manager->isPlayerCaught);
}

}  // namespace
