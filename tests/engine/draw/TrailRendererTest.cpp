#include "engine/draw/TrailRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace {

// A trail keeps where its object was for `time` seconds, skips points closer than
// its spacing, and starts afresh when switched back on.
TEST(TrailRenderer, KeepsRecentPositionsAndStartsAfreshWhenSwitchedOn) {
    engine::Engine e;
    engine::Object& o = e.createObject("Dart");
    auto* trail = o.addComponent<engine::TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.05f;
    for (int i = 0; i < 60; ++i) {
        o.transform().setPosition({-0.1f * static_cast<float>(i), 0, 0});
        e.frame(1.0f / 60);
    }
    // Half a second of 60 frames, give or take the frame on the edge.
    EXPECT_NEAR(static_cast<double>(trail->points().size()), 30.0, 1.0);
    EXPECT_FLOAT_EQ(trail->points().back().position.x, -5.9f);
    EXPECT_GT(trail->extent().x, 5.0f);  // culling keeps the whole ribbon

    for (int i = 0; i < 10; ++i) e.frame(1.0f / 60);  // standing still adds nothing
    EXPECT_LT(trail->points().size(), 30u);

    trail->setEnabled(false);
    o.transform().setPosition({4, 4, 0});
    trail->setEnabled(true);
    EXPECT_TRUE(trail->points().empty());  // no streak across the jump
    e.frame(1.0f / 60);
    ASSERT_EQ(trail->points().size(), 1u);
    EXPECT_EQ(trail->points().front().position, (engine::Vec3{4, 4, 0}));
}

}  // namespace
