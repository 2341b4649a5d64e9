/*
 * Tests two unrelated puzzle parts on a shared rig: a bullet that is pushed to the left by
 * physics, and a handle dragged up and down by a pointer. The bullet runs for simulated time,
 * while the handle's pointer events are passed straight to its methods.
 */
#include "game/puzzle/BulletShoot.h"

#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody3D.h"
#include "engine/physics/SphereCollider.h"
#include "game/puzzle/TimedSwitchRig.h"
#include "game/puzzle/mouseDrag_y_axis.h"

namespace {

// Without gravity the bullet gains BulletSpeed units a second of leftward speed every second.
TEST_F(TimedSwitchRig, ABulletGainsLeftwardSpeedAtItsRate) {
    // A local object, so it is destroyed before the rig's engine that it was built on.
    engine::Physics physics{e};
    engine::Object& o = object("Bullet");
    auto* body = o.addComponent<engine::Rigidbody3D>();
    body->gravityScale = 0;
    o.addComponent<engine::SphereCollider>();
    auto* bullet = o.addComponent<BulletShoot>();
    bullet->BulletSpeed = 3;
    seconds(1);
    EXPECT_NEAR(body->velocity().x, -3.0f, 0.1f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-4f);
    // Constant acceleration gives about 3 / 2 = 1.5 units in the first second; the bound is kept
    // loose because the simulation moves in steps.
    EXPECT_LT(o.transform().position().x, -1.0f);
}

// The handle follows the finger's movement since the last step, between its limits.
TEST_F(TimedSwitchRig, AVerticalHandleFollowsTheFingerWithinItsLimits) {
    engine::Object& o = object("Handle");
    auto* handle = o.addComponent<mouseDrag_y_axis>();
    handle->dragSpeed = 0.01f;
    handle->MinPos = -1;
    handle->MaxPos = 2;
    o.transform().setPosition({3, 0, 0.5f});
    auto at = [](float y) {
        engine::PointerEvent ev;
        ev.screen = {10, y};
        return ev;
    };
    struct Step {
        float pointerY, height;
    } steps[] = {{600, 1.0f}, {650, 1.5f}, {900, 2.0f}, {800, 1.0f}, {300, -1.0f}};
    handle->onPointerPressed(at(500));
    for (const Step& s : steps) {
        handle->onPointerDragged(at(s.pointerY));
        EXPECT_NEAR(o.transform().position().y, s.height, 1e-4f) << s.pointerY;
    }
    EXPECT_EQ(o.transform().position().x, 3);
    EXPECT_EQ(o.transform().position().z, 0.5f);
    EXPECT_EQ(handle->playerMoves().size(), 1u);  // at the bottom: only up
}

}  // namespace
