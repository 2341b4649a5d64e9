/*
 * Sends props through a portal and checks their position, scale, physics body and trail on the
 * way. A prop is first captured by a trigger contact, which adds it to the portal's lists, and
 * stays there until MoveObjectToPoint sends all that are waiting. The send shrinks and moves them
 * within the call, and later frames grow them back. Only when a prop is full size again is its
 * body released and its entry dropped, so empty lists mean that nothing is left in transit.
 */
#include "game/puzzle/Portal.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/draw/TrailRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody3D.h"
#include "game/puzzle/TimedSwitchRig.h"

namespace {

using engine::Vec3;

class PortalTest : public TimedSwitchRig {
protected:
    // The frame lets the portal start up before any prop enters it.
    PortalTest() {
        portal = object("Portal").addComponent<Portal>();
        portal->onPortalTrigger.addListener([this] { ++triggers; });
        exit = &object("Exit");
        exit->transform().setPosition({4, 5, 0});
        frames(1);
    }
    engine::BoxCollider* prop(const std::string& name, Vec3 scale = {1, 1, 1}, bool body = true) {
        engine::Object& o = object(name.c_str());
        o.transform().setLocalScale(scale);
        if (body) o.addComponent<engine::Rigidbody3D>();
        return o.addComponent<engine::BoxCollider>();
    }
    // Calls the trigger handler directly with a made-up contact, so a capture needs no overlap and
    // no physics step.
    void enter(engine::BoxCollider* c) {
        engine::Contact contact;
        contact.other = &c->object();
        contact.otherCollider = c;
        portal->onTriggerEntered3D(contact);
    }
    static engine::Rigidbody3D* body(engine::BoxCollider* c) {
        return c->object().getComponent<engine::Rigidbody3D>();
    }
    static Vec3 scaleOf(engine::BoxCollider* c) { return c->transform().localScale(); }

    Portal* portal = nullptr;
    engine::Object* exit = nullptr;
    int triggers = 0;
};

TEST_F(PortalTest, ACapturedPropShrinksJumpsAndGrowsBackSlightlyLarger) {
    engine::BoxCollider* pie = prop("Pie", {2, 2, 2});
    auto* trail = pie->object().addComponent<engine::TrailRenderer>();
    enter(pie);
    EXPECT_EQ(triggers, 1);
    ASSERT_EQ(portal->sizeOfObjects.size(), 1u);

    portal->MoveObjectToPoint(exit);
    EXPECT_TRUE(pie->object().compareTag(Portal::kPrankItemsTag));
    EXPECT_TRUE(pie->object().activeSelf());
    EXPECT_EQ(pie->transform().position(), (Vec3{4, 5, 0}));
    EXPECT_LT(scaleOf(pie).x, 0.2f);  // shrunk to nothing, and one step of growth taken
    EXPECT_TRUE(body(pie)->isKinematic);

    frames(30);
    EXPECT_GT(scaleOf(pie).x, 1.0f);
    EXPECT_LT(scaleOf(pie).x, 2.0f);
    EXPECT_TRUE(body(pie)->isKinematic);  // still growing: physics waits
    EXPECT_FALSE(trail->enabled());       // and no streak from the portal to the exit

    frames(120);
    EXPECT_GE(scaleOf(pie).x, 2.0f);
    // Growth ends with the step that reaches or passes the saved size, so a prop of scale 2 may
    // come out a little larger, but not smaller.
    EXPECT_LE(scaleOf(pie).x, 2.015f);
    EXPECT_FALSE(body(pie)->isKinematic);
    EXPECT_TRUE(trail->enabled());
    EXPECT_TRUE(portal->colliders.empty());
    EXPECT_TRUE(portal->sizeOfObjects.empty());
    EXPECT_EQ(portal->initialScale, (Vec3{0, 0, 0}));

    enter(pie);  // been through once: no portal takes it again
    EXPECT_EQ(triggers, 1);
    EXPECT_TRUE(portal->colliders.empty());
}

TEST_F(PortalTest, CapturedTwiceIsSentTwiceAndLeavesTheListsEmpty) {
    engine::BoxCollider* pie = prop("Pie");
    enter(pie);
    // The pie has not been sent yet, so it can still be captured again, unlike one that has been
    // through. Both entries must finish, or the lists would stay filled.
    enter(pie);
    EXPECT_EQ(portal->colliders.size(), 2u);
    portal->MoveObjectToPoint(exit);
    frames(120);
    EXPECT_TRUE(portal->colliders.empty());
    EXPECT_TRUE(portal->sizeOfObjects.empty());
    EXPECT_FALSE(body(pie)->isKinematic);
    EXPECT_GE(scaleOf(pie).x, 1.0f);
}

// The body-less prop sent after the flat one must not freeze the flat one's body again.
TEST_F(PortalTest, APropAtScaleZeroIsReleasedAtOnceAndOneWithoutABodyStillTravels) {
    // A saved size of zero is already reached when growth begins, so this prop is done within the
    // send, leaving only the ghost in the list.
    engine::BoxCollider* flat = prop("Flat", {0, 0, 0});
    engine::BoxCollider* ghost = prop("Ghost", {1, 1, 1}, false);
    enter(flat);
    enter(ghost);
    portal->MoveObjectToPoint(exit);
    // Out in the same step it came back on, still at scale zero.
    EXPECT_FALSE(body(flat)->isKinematic);
    EXPECT_EQ(scaleOf(flat), (Vec3{0, 0, 0}));
    EXPECT_EQ(portal->colliders.size(), 1u);
    frames(120);
    EXPECT_EQ(ghost->transform().position(), (Vec3{4, 5, 0}));
    EXPECT_GE(scaleOf(ghost).x, 1.0f);
    EXPECT_TRUE(portal->colliders.empty());
}

TEST_F(PortalTest, ScatteredExitsLandWithinAUnitEitherSideOfTheEnd) {
    // In this mode the end is a local position, so no exit object is passed. Only x is scattered:
    // 1 give or take 1 is the range 0 to 2, while y stays exactly 3.
    portal->isVectorLocalPos = true;
    portal->LocalPosOfEnd = {1, 3, 0};
    engine::BoxCollider* a = prop("A");
    engine::BoxCollider* b = prop("B");
    enter(a);
    enter(b);
    portal->MoveObjectToPoint(nullptr);
    const Vec3 pa = a->transform().localPosition(), pb = b->transform().localPosition();
    for (const Vec3& p : {pa, pb}) {
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, 2.0f);
        EXPECT_EQ(p.y, 3.0f);
    }
    // Each prop gets its own offset, so two sent together do not land on the same spot.
    EXPECT_NE(pa.x, pb.x);
}

TEST_F(PortalTest, APropDestroyedInTransitIsDroppedAndTheOthersStillArrive) {
    engine::BoxCollider* doomed = prop("Doomed");
    engine::BoxCollider* pie = prop("Pie");
    enter(doomed);
    enter(pie);
    portal->MoveObjectToPoint(exit);
    // Five frames in, both props are still growing, so the doomed one disappears while the portal
    // is working on it. Its entry must go from both lists without holding up the pie.
    frames(5);
    e.destroy(doomed->object());
    frames(120);
    EXPECT_TRUE(portal->colliders.empty());
    EXPECT_TRUE(portal->sizeOfObjects.empty());
    EXPECT_FALSE(body(pie)->isKinematic);

    // One destroyed while it waited to be sent: the send skips it.
    engine::BoxCollider* waiting = prop("Waiting");
    enter(waiting);
    e.destroy(waiting->object());
    frames(1);
    portal->MoveObjectToPoint(exit);
    EXPECT_TRUE(portal->colliders.empty());
    EXPECT_TRUE(portal->sizeOfObjects.empty());
}

}  // namespace
