/*
 * Steps an engine with a physics system attached through frames of a sixtieth of a second and
 * checks how single bodies behave: held, falling, carried by code, keeping a set velocity, turning
 * and pushing. The helpers place objects with a body and a box, or with a box alone, and the tests
 * then read back transforms, velocities and recorded contacts. Several tests reach a body through
 * the PhysicsBody base, so they rely on the calls both kinds of body share.
 */
#include "engine/physics/PhysicsBody.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/ContactProbe.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/Rigidbody3D.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

class PhysicsBodyTest : public ::testing::Test {
protected:
    void run(float seconds) {
        // Rounds to the nearest whole frame, so 0.5 seconds is 30 frames even when the product
        // lands just below a whole number.
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i)
            e.frame(1.0f / 60);
    }
    Object& prop(const std::string& name, Vec3 at) {
        Object& o = e.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<Rigidbody3D>();
        o.addComponent<BoxCollider>();
        return o;
    }
    Object& still(const std::string& name, Vec3 at, Vec2 size, bool trigger = false) {
        Object& o = e.createObject(name);
        o.transform().setPosition(at);
        auto* c = o.addComponent<BoxCollider>();
        c->size = {size.x, size.y, 1};
        c->isTrigger = trigger;
        return o;
    }

    // Must stay above physics, which is built from it; members are constructed in this order and
    // destroyed in reverse.
    Engine e;
    Physics physics{e};
};

TEST_F(PhysicsBodyTest, KinematicSwitchHoldsReleasesAndStopsTheBody) {
    Object& fridge = prop("Fridge", {0, 5, 0});
    auto* rb = fridge.getComponent<PhysicsBody>();
    rb->isKinematic = true;
    run(1);
    EXPECT_EQ(fridge.transform().position(), (Vec3{0, 5, 0}));

    rb->setKinematic(false);
    run(0.5f);
    float y = fridge.transform().position().y;
    EXPECT_LT(y, 4.0f);
    // This and the height check prove the body was really moving, so the stop tested next is not
    // trivially true.
    EXPECT_LT(rb->velocity().y, -3.0f);

    // Made kinematic in mid-fall it stops there rather than coasting on.
    rb->setKinematic(true);
    EXPECT_EQ(rb->velocity(), Vec3{});
    run(0.5f);
    // y was read before the switch, so even one more step of falling would show here.
    EXPECT_FLOAT_EQ(fridge.transform().position().y, y);
    EXPECT_EQ(rb->effectiveType(), BodyType::Kinematic);
}

TEST_F(PhysicsBodyTest, KinematicBodyMovedByCodeMeetsStaticVolumesAndPushesDynamicBodies) {
    Object& carrier = prop("Carrier", {-4, 0, 0});
    carrier.getComponent<PhysicsBody>()->setBodyType(BodyType::Kinematic);
    Object& zone = still("Zone", {0, 0, 0}, {1, 2}, true);
    auto* zp = zone.addComponent<ContactProbe>();
    auto* cp = carrier.addComponent<ContactProbe>();
    Object& crate = prop("Crate", {2, 0, 0});
    // Without gravity the crate keeps its height and moves sideways just when something pushes it.
    crate.getComponent<PhysicsBody>()->gravityScale = 0;
    for (int i = 0; i < 120; ++i) {
        // 120 steps of 0.05 add up to 6, taking the carrier from x = -4 through the zone at 0 to x
        // = 2, where the crate started.
        carrier.transform().translate({0.05f, 0, 0});
        e.frame(1.0f / 60);
    }
    // The carrier went where code put it, passing through the volume.
    EXPECT_NEAR(carrier.transform().position().x, 2, 1e-4f);
    EXPECT_EQ(zp->seen,
              (std::vector<std::string>{"3D:triggerEnter:Carrier", "3D:triggerExit:Carrier"}));
    // The carrier meets both the zone and the crate, so its events are counted by name instead of
    // comparing the whole list.
    EXPECT_EQ(cp->count("3D:triggerEnter:Zone"), 1);
    EXPECT_EQ(cp->count("3D:collisionEnter:Crate"), 1);
    EXPECT_GT(crate.transform().position().x, 2.9f);
}

TEST_F(PhysicsBodyTest, VelocitySetBeforeTheBodyIsBuiltAndWhileInactiveIsKept) {
    Object& shot = e.createObject("Shot");
    auto* rb = shot.addComponent<Rigidbody2D>();
    shot.addComponent<CircleCollider2D>();
    rb->gravityScale = 0;
    rb->setVelocity({2, 0});
    run(1);
    // The velocity was set before any frame ran; 2 units a second for one second must show up as 2
    // units travelled.
    EXPECT_NEAR(shot.transform().position().x, 2, 0.05f);

    // A steady push to the left, ignoring mass, as a bullet's per-frame change.
    for (int i = 0; i < 60; ++i) {
        // Sixty changes of -2/60 sum to -2, which cancels the starting velocity of 2.
        rb->addVelocity({-2.0f / 60, 0});
        e.frame(1.0f / 60);
    }
    EXPECT_NEAR(rb->velocity().x, 0, 1e-3f);

    rb->setVelocity({0, 3});
    shot.setActive(false);
    EXPECT_FALSE(rb->simulated());
    EXPECT_NEAR(rb->velocity().y, 3, 1e-4f);
    shot.setActive(true);
    float y = shot.transform().position().y;
    run(0.5f);
    // The velocity of 3 set before switching off still applies after switching on: half a second
    // gives 1.5 units. The height is measured from the moment of reactivation.
    EXPECT_NEAR(shot.transform().position().y - y, 1.5f, 0.05f);
}

TEST_F(PhysicsBodyTest, DynamicBodiesTurnAboutZAndKeepTheirFacing) {
    // A tall box set down on its corner topples; a frozen one stays upright.
    still("Floor", {0, -0.5f, 0}, {40, 1});
    Object& free = prop("Free", {-3, 1.2f, 0});
    free.getComponent<BoxCollider>()->size = {0.4f, 2, 1};
    free.transform().setEulerAngles({0, 180, 30});
    Object& frozen = prop("Frozen", {3, 1.2f, 0});
    frozen.getComponent<BoxCollider>()->size = {0.4f, 2, 1};
    frozen.getComponent<PhysicsBody>()->freezeRotation = true;
    frozen.transform().setEulerAngles({0, -90, 10});
    run(3);
    // Facing the camera (yaw 180), the box leaning one way on screen falls that way.
    EXPECT_GT(free.transform().up().x, 0.9f);
    // Toppling is a turn about z alone, so the facing set by the yaw of 180 still points along -z.
    EXPECT_NEAR(free.transform().forward().z, -1, 1e-3f);
    EXPECT_NEAR(frozen.transform().eulerAngles().z, 10, 1e-3f);
    // A yaw set as -90 reads back as 270.
    EXPECT_NEAR(frozen.transform().eulerAngles().y, 270, 1e-3f);
}

TEST_F(PhysicsBodyTest, MassSetsHowHardABodyPushes) {
    still("Floor", {0, -0.5f, 0}, {40, 1});
    // Sends a at speed 4 into a resting b two units to its right and returns b's speed a second
    // later. If both moved on together and b weighed 1, momentum would give b 4 / 2 = 2 for a mass
    // of 1 and 40 / 11, about 3.6, for a mass of 10.
    auto collide = [&](float heavyMass, float x) {
        Object& a = prop("A", {x - 1, 0.5f, 0});
        Object& b = prop("B", {x + 1, 0.5f, 0});
        a.getComponent<PhysicsBody>()->mass = heavyMass;
        // Friction would slow the sliding boxes and blur the difference that mass makes.
        for (Object* o : {&a, &b}) o->getComponent<Collider>()->friction = 0;
        a.getComponent<PhysicsBody>()->setVelocity({4, 0});
        run(1);
        return b.getComponent<PhysicsBody>()->velocity().x;
    };
    float light = collide(1, -10);
    // The second pair starts 20 units from the first on the same floor, which spans x = -20 to 20,
    // so the pairs keep apart.
    float heavy = collide(10, 10);
    EXPECT_GT(heavy, light + 1);
}

}  // namespace
