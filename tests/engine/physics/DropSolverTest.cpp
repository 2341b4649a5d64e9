// Drops of the drop solver against the bodies of the world: what they push and what they hold.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/ContactProbe.h"

using namespace engine;

namespace {

class DropSolverTest : public ::testing::Test {
protected:
    Engine e;
    Physics physics{e};
    std::vector<Object*> drops;

    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i)
            e.frame(1.0f / 60);
    }
    Object& box(const std::string& name, Vec2 at, Vec2 size) {
        Object& o = e.createObject(name);
        o.transform().setPosition({at.x, at.y, 0});
        o.addComponent<BoxCollider2D>()->size = size;
        return o;
    }
    // A cup 2 m wide with rows of drops 0.1 m across, from just above its floor.
    void cupOfDrops(int count, bool rests = true) {
        box("Left", {-1.25f, 1.5f}, {0.5f, 4});
        box("Right", {1.25f, 1.5f}, {0.5f, 4});
        box("Floor", {0, -0.25f}, {3, 0.5f});
        for (int i = 0; i < count; ++i) {
            Object& d = e.createObject("Drop");
            d.transform().setPosition({-0.95f + (i % 19) * 0.105f, 0.06f + (i / 19) * 0.105f, 0});
            d.addComponent<CircleCollider2D>()->radius = 0.05f;
            auto* rb = d.addComponent<Rigidbody2D>();
            rb->asDrop = true;
            rb->freezeAtRest = rests;
            drops.push_back(&d);
        }
    }
};

TEST_F(DropSolverTest, DropsAreNotBox2DBodiesAndFillTheCupToTheirVolume) {
    cupOfDrops(190);
    run(3);
    // The cup's three walls are the world's only Box2D bodies.
    EXPECT_EQ(physics.rawWorld(PhysicsKind::TwoD).GetBodyCount(), 3);
    EXPECT_EQ(physics.bodyCount(PhysicsKind::TwoD), 193u);
    EXPECT_EQ(physics.awakeBodyCount(PhysicsKind::TwoD), 0u);
    // Ten rows of drops stand about a metre deep: neither squeezed flat nor spilled.
    float top = -1e9f;
    for (Object* o : drops) top = std::max(top, o->transform().position().y);
    EXPECT_GT(top, 0.75f);
    EXPECT_LT(top, 1.2f);
}

TEST_F(DropSolverTest, ABodyLandingOnDropsIsHeldUpAndPushesThemAside) {
    cupOfDrops(190);
    run(3);
    Object& crate = box("Crate", {0, 2.5f}, {0.6f, 0.3f});
    crate.getComponent<BoxCollider2D>()->density = 0.3f;
    crate.addComponent<Rigidbody2D>();
    run(3);
    // It floats on the drops rather than falling through them to the floor.
    EXPECT_GT(crate.transform().position().y, 0.5f);
    EXPECT_LT(crate.transform().position().y, 2.0f);
}

// A pile that never rests trembles as its drops push each other: its touches hold rather
// than ending and beginning again, yet a drop taken out of it parts from all of them.
TEST_F(DropSolverTest, ATremblingPileKeepsItsTouchesAndADropTakenOutPartsFromThem) {
    cupOfDrops(190, false);
    std::vector<ContactProbe*> probes;
    for (Object* d : drops) probes.push_back(d->addComponent<ContactProbe>());
    run(2);
    auto events = [&] {
        std::size_t n = 0;
        for (ContactProbe* p : probes) n += p->seen.size();
        return n;
    };
    auto touching = [&](ContactProbe& p) {
        int n = 0;
        for (const std::string& s : p.seen) n += s.starts_with("2D:collisionEnter") ? 1 : -1;
        return n;
    };
    const std::size_t settled = events();
    run(1);
    EXPECT_EQ(physics.awakeBodyCount(PhysicsKind::TwoD), 190u);
    // It still shifts a little, but not every drop parts and meets its neighbours each second
    // (600 events a second if touches end at the first gap).
    EXPECT_LT(events() - settled, 300u) << "touches churned in a still pile";
    for (ContactProbe* p : probes) ASSERT_GT(touching(*p), 0) << "a drop in the pile touches";

    drops[0]->transform().setPosition({5, 5, 0});
    run(0.1f);
    EXPECT_EQ(touching(*probes[0]), 0);
}

}  // namespace
