/*
 * Follows one material value through a delayed dissolve: it stays at 1 during the delay, falls at
 * a constant speed past zero, and returns to 1 when the object is hidden.
 */
#include "game/puzzle/DisolveItem.h"

#include "TimedSwitchRig.h"
#include "engine/draw/Sprite.h"

namespace {

TEST_F(TimedSwitchRig, DisolveItemFallsFromOneAfterItsDelayAndRestoresWhenHidden) {
    engine::Object& vase = object("Vase");
    auto* picture = vase.addComponent<engine::Sprite>();
    auto* dissolve = vase.addComponent<DisolveItem>();
    dissolve->mat = picture;
    dissolve->delay = 1;
    dissolve->speed = 0.5f;
    auto scan = [&] { return picture->materialFloat(engine::Drawable::kScan); };

    frames(1);  // the first frame starts the dissolve
    seconds(0.9);
    EXPECT_FLOAT_EQ(scan(), 1);
    seconds(0.2);
    EXPECT_LT(scan(), 1);
    EXPECT_GT(scan(), 0.9f);
    // At 0.5 per second after a 1 s delay, the value is 1 - 0.5 * 1.9 = 0.05 here, and -0.55 at
    // 4.1 s.
    seconds(1.8);  // 2.9 s after the first frame
    EXPECT_GT(scan(), 0);
    seconds(0.2);
    EXPECT_LT(scan(), 0);
    seconds(1);
    EXPECT_NEAR(scan(), -0.55f, 0.02f);  // keeps falling

    vase.setActive(false);
    EXPECT_FLOAT_EQ(scan(), 1);
    vase.setActive(true);
    seconds(3);
    EXPECT_FLOAT_EQ(scan(), 1);  // not started again
}

}  // namespace
