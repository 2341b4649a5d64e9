/*
 * Checks a component that, on each activation, switches listed objects on or off after their own
 * delays. Tests fill its paired object and time lists while it is inactive, activate it, then step
 * time to just before and just after a delay. Deactivating it drops the waits still running, and
 * the next activation starts them afresh.
 */
#include "game/puzzle/EnableObjectAfterDelay.h"

#include "TimedSwitchRig.h"

namespace {

class EnableObjectAfterDelayTest : public TimedSwitchRig {
protected:
    // The switch starts inactive so a test decides when it becomes active.
    EnableObjectAfterDelay* switcher() {
        engine::Object& o = object("Switch", false);
        return o.addComponent<EnableObjectAfterDelay>();
    }
};

TEST_F(EnableObjectAfterDelayTest, AnObjectListedTwiceTakesItsFirstDelay) {
    EnableObjectAfterDelay* s = switcher();
    engine::Object& lamp = object("Lamp", false);
    engine::Object& fan = object("Fan", false);
    s->ObjectsToEnable = {&lamp, &fan, &lamp};
    // Lamp stands at indexes 0 and 2, with 0.5 s and 2 s; the earlier entry decides.
    s->timeToEnable = {0.5f, 1, 2};
    s->object().setActive(true);
    seconds(0.5);
    EXPECT_TRUE(lamp.activeSelf());
    // Switched off by hand so that a use of the 2 s entry would light it again before the check at
    // 2.5 s.
    lamp.setActive(false);
    seconds(2);
    EXPECT_TRUE(fan.activeSelf());
    EXPECT_FALSE(lamp.activeSelf());  // the 2 s entry was never used
}

TEST_F(EnableObjectAfterDelayTest, EveryActivationSchedulesTheWholeSetAgain) {
    EnableObjectAfterDelay* s = switcher();
    engine::Object& lamp = object("Lamp", false);
    engine::Object& door = object("Door", true);
    s->ObjectsToEnable = {&lamp};
    s->timeToEnable = {1};
    s->ObjectsToDisable = {&door};
    s->timeToDisable = {0.5f};

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        lamp.setActive(false);
        door.setActive(true);
        s->object().setActive(true);
        // The checks fall at 0.45, 0.55 and 1.05 s, on either side of the door's 0.5 s and just
        // past the lamp's 1 s.
        seconds(0.45);
        EXPECT_TRUE(door.activeSelf());
        seconds(0.1);
        EXPECT_FALSE(door.activeSelf());
        EXPECT_FALSE(lamp.activeSelf());
        seconds(0.5);
        EXPECT_TRUE(lamp.activeSelf());
        // Without this the next round's setActive(true) would be no new activation and would
        // schedule nothing.
        s->object().setActive(false);
    }

    // Deactivated before its delays, it switches nothing.
    lamp.setActive(false);
    door.setActive(true);
    s->object().setActive(true);
    frames(1);
    s->object().setActive(false);
    // Longer than both delays, so a wait that survived the deactivation would show.
    seconds(1.5);
    EXPECT_FALSE(lamp.activeSelf());
    EXPECT_TRUE(door.activeSelf());
}

TEST_F(EnableObjectAfterDelayTest, ADestroyedObjectIsSkipped) {
    EnableObjectAfterDelay* s = switcher();
    engine::Object& doomed = object("Doomed", false);
    engine::Object& kept = object("Kept", false);
    s->ObjectsToEnable = {&doomed, &kept};
    s->timeToEnable = {1, 1};
    s->object().setActive(true);
    e.destroy(doomed);
    seconds(1.1);
    EXPECT_TRUE(kept.activeSelf());
}

}  // namespace
