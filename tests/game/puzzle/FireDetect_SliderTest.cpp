/*
 * Passes six tagged objects through a 2D trigger whose threshold is two and records the event
 * total after each. Only Fire adds to it: the first falls short, the next three each raise an
 * event, and water and lava change nothing.
 */
#include "game/puzzle/FireDetect_Slider.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

TEST(FireDetect_SliderTest, FiresOnTheThresholdParticleAndEveryOneAfterLeavingThemInPlace) {
    engine::Engine e;
    auto* zone = e.createObject("Burner").addComponent<FireDetect_Slider>();
    zone->CountToFireEvent = 2;
    int fired = 0;
    zone->InFireEvent.addListener([&] { ++fired; });
    std::vector<int> after;
    for (const char* tag : {"Fire", "water", "Fire", "Fire", "lava", "Fire"}) {
        engine::Object& o = e.createObject(tag);
        o.setTag(tag);
        engine::Contact c;
        c.other = &o;
        zone->onTriggerEntered2D(c);
        EXPECT_FALSE(o.destroyPending());
        after.push_back(fired);
    }
    EXPECT_EQ(after, (std::vector<int>{0, 0, 1, 2, 2, 3}));
    EXPECT_EQ(zone->i, 4);
}

}  // namespace
