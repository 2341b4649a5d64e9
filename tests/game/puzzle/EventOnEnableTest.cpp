/*
 * Checks that the event fires once, after an unbroken 2 s of activity: the second spent active
 * before the object is hidden does not count towards the next activation.
 */
#include "game/puzzle/EventOnEnable.h"

#include "TimedSwitchRig.h"

namespace {

TEST_F(TimedSwitchRig, EventOnEnableFiresOnlyAfterStayingActiveForTheWholeDelay) {
    engine::Object& o = object("Staging", false);
    auto* ev = o.addComponent<EventOnEnable>();
    ev->delay = 2;
    int fired = 0;
    ev->eventsOnEnable.addListener([&] { ++fired; });

    o.setActive(true);
    seconds(1);
    o.setActive(false);
    seconds(3);
    EXPECT_EQ(fired, 0);

    o.setActive(true);
    seconds(1.95);
    EXPECT_EQ(fired, 0);
    seconds(0.05);
    EXPECT_EQ(fired, 1);
    seconds(3);
    EXPECT_EQ(fired, 1);
}

}  // namespace
