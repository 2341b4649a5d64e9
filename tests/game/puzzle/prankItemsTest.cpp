/*
 * Checks that an item touching the character's layer shows its counterpart among the character's
 * hand items and then removes itself. hit() calls the collision handler directly, and objID is the
 * index into handItems.
 */
#include "game/puzzle/prankItems.h"

#include "../characters/LegacyRig.h"
#include "game/characters/Milo.h"

namespace {

class prankItemsTest : public LegacyRig {
protected:
    prankItemsTest() {
        engine::Object& boy = point("Milo", {0, 0, 0});
        boy.setLayer(11);
        milo = boy.addComponent<Milo>();
        for (const char* name : {"Ball", "Slingshot"}) {
            engine::Object& inHand = point(name, {0, 0, 0});
            inHand.setActive(false);
            // The order matters: Ball becomes index 0 and Slingshot index 1. Both start inactive,
            // so an active one proves that a hit showed it.
            milo->handItems.push_back(&inHand);
        }
    }
    prankItems& item(bool isHandItem, int objID) {
        auto* p = point("Slingshot", {0, 3, 0}).addComponent<prankItems>();
        p->isHandItem = isHandItem;
        p->objID = objID;
        p->hitCharacter = milo;
        return *p;
    }
    static void hit(prankItems& p, engine::Object& other) {
        engine::Contact c;
        c.other = &other;
        p.onCollisionEntered3D(c);
    }

    Milo* milo = nullptr;
};

TEST_F(prankItemsTest, ItGoesBackIntoTheHandWhenItReachesTheCharactersLayer) {
    prankItems& p = item(true, 1);
    // The reference turns false once the object is destroyed, which can be asked after the frame
    // when `p` itself is no longer usable.
    engine::Ref<engine::Object> self(&p.object());
    engine::Object& floor = point("Floor", {0, -1, 0});
    // Milo is on layer 11, so touching layer 10 must change nothing.
    floor.setLayer(10);
    hit(p, floor);
    EXPECT_FALSE(milo->handItems[1]->activeSelf());
    hit(p, milo->object());
    EXPECT_TRUE(milo->handItems[1]->activeSelf());
    EXPECT_FALSE(milo->handItems[0]->activeSelf());
    frames(1);
    EXPECT_FALSE(self);
}

TEST_F(prankItemsTest, ANonHandItemOrAnIdOutsideTheHandIsLeftAlone) {
    prankItems& loose = item(false, 0);
    hit(loose, milo->object());
    EXPECT_FALSE(milo->handItems[0]->activeSelf());
    EXPECT_FALSE(loose.object().destroyPending());

    // The hand holds two items, so index 5 lies past the end and must not be looked up.
    prankItems& stray = item(true, 5);
    hit(stray, milo->object());  // nothing to show, but it is still taken
    EXPECT_TRUE(stray.object().destroyPending());
}

}  // namespace
