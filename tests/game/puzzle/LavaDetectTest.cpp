/*
 * Checks that an obstacle is removed when an object tagged lava enters either its 2D or its 3D
 * trigger, and stays for other tags. Removal is seen in two steps: marked as pending right after
 * the contact, then gone from the engine after a frame.
 */
#include "game/puzzle/LavaDetect.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

TEST(LavaDetectTest, LavaThroughEitherVolumeRemovesTheObstacleAndNothingElseDoes) {
    struct Case {
        const char* tag;
        bool twoD;
        bool removed;
    } cases[] = {{"lava", false, true},
                 {"lava", true, true},
                 {"water", true, false},
                 {"Fire", false, false},
                 {"stone", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.twoD ? " 2D" : " 3D"));
        // A new engine for each case keeps the lookup by name from finding an earlier crate.
        engine::Engine e;
        engine::Object& crate = e.createObject("Crate");
        auto* detect = crate.addComponent<LavaDetect>();
        engine::Object& o = e.createObject("Particle");
        o.setTag(c.tag);
        engine::Contact contact;
        contact.other = &o;
        if (c.twoD)
            detect->onTriggerEntered2D(contact);
        else
            detect->onTriggerEntered3D(contact);
        EXPECT_EQ(crate.destroyPending(), c.removed);
        e.frame(1.0f / 60);
        EXPECT_EQ(e.find("Crate") == nullptr, c.removed);
    }
}

}  // namespace
