/*
 * Sends four objects into a trigger in the same instant and checks that the two on layer 13 each
 * cause one event after the delay, whether they entered by the 2D or the 3D callback.
 */
#include "game/puzzle/GeneralItemsTrigger.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

TEST(GeneralItemsTriggerTest, FiresOnceForEachItemOnTheItemsLayerAfterTheDelay) {
    engine::Engine e;
    auto* trigger = e.createObject("Trigger").addComponent<GeneralItemsTrigger>();
    trigger->delay = 0.5f;
    int fired = 0;
    trigger->eventsOnEnable.addListener([&] { ++fired; });

    struct Entry {
        const char* name;
        int layer;
        bool twoD;
    } entries[] = {{"Cup", 13, false}, {"Vase", 13, true}, {"Stone", 8, false}, {"Milo", 0, false}};
    for (const Entry& en : entries) {
        engine::Object& o = e.createObject(en.name);
        o.setLayer(en.layer);
        engine::Contact c;
        c.other = &o;
        if (en.twoD)
            trigger->onTriggerEntered2D(c);
        else
            trigger->onTriggerEntered3D(c);
    }
    // Half a second is 30 frames: nothing may fire by frame 29, and both events are due on frame
    // 30.
    for (int i = 0; i < 29; ++i) e.frame(1.0f / 60);
    EXPECT_EQ(fired, 0);
    e.frame(1.0f / 60);
    EXPECT_EQ(fired, 2);
    // Another second shows that neither event repeats.
    for (int i = 0; i < 60; ++i) e.frame(1.0f / 60);
    EXPECT_EQ(fired, 2);
}

}  // namespace
