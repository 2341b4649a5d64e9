// Bodies that freeze at rest: a settled pile stops costing, and nothing
// hangs in the air, tunnels or reports its touches twice because of it. Each
// case runs with Box2D bodies and with drops of the drop solver.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/ContactProbe.h"

using namespace engine;

namespace {

class RestingBodiesTest : public ::testing::TestWithParam<bool> {
protected:
    Engine e;
    // Built from e, so it has to be declared after it.
    Physics physics{e};
    // Plain pointers to objects the engine creates. Clear the list whenever those objects are
    // destroyed, or lowest() reads dead ones.
    std::vector<Object*> balls;

    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i)
            e.frame(1.0f / 60);
    }
    Object& wall(const std::string& name, Vec2 at, Vec2 size) {
        Object& o = e.createObject(name);
        o.transform().setPosition({at.x, at.y, 0});
        o.addComponent<BoxCollider2D>()->size = size;
        return o;
    }
    // A cup 2 m wide whose floor can be taken away, and a pile of balls in it.
    Object& cupWithPile(int count, bool freeze = true) {
        wall("Left", {-1.25f, 1.5f}, {0.5f, 4});
        wall("Right", {1.25f, 1.5f}, {0.5f, 4});
        Object& floor = wall("Floor", {0, -0.25f}, {3, 0.5f});
        for (int i = 0; i < count; ++i) {
            Object& b = e.createObject("Ball");
            b.transform().setPosition(
                {-0.9f + (i % 9) * 0.22f + (i / 9 % 2) * 0.05f, 0.12f + (i / 9) * 0.22f, 0});
            b.addComponent<CircleCollider2D>()->radius = 0.1f;
            auto* rb = b.addComponent<Rigidbody2D>();
            rb->freezeAtRest = freeze;
            rb->asDrop = GetParam();
            balls.push_back(&b);
        }
        return floor;
    }
    float lowest() const {
        float y = 1e9f;
        for (Object* b : balls) y = std::min(y, b->transform().position().y);
        return y;
    }
};

TEST_P(RestingBodiesTest, ASettledPileIsHeldStillWhereItLies) {
    cupWithPile(90);
    run(3);
    EXPECT_EQ(physics.awakeBodyCount(PhysicsKind::TwoD), 0u);
    EXPECT_EQ(physics.frozenBodyCount(PhysicsKind::TwoD), 90u);
    for (Object* b : balls) {
        EXPECT_EQ(b->getComponent<Rigidbody2D>()->isFrozen(), !GetParam());
        EXPECT_GT(b->transform().position().y, 0.0f);
    }
}

TEST_P(RestingBodiesTest, NothingHangsWhenWhatHoldsThePileUpGoes) {
    struct Case {
        const char* how;
    } cases[] = {{"floor destroyed"}, {"floor slid away"}, {"floor switched off"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        for (Object* r : e.roots()) e.destroy(*r);
        balls.clear();
        run(0.1f);
        Object& floor = cupWithPile(90);
        run(4);
        ASSERT_EQ(physics.frozenBodyCount(PhysicsKind::TwoD), 90u);
        std::string how = c.how;
        if (how == "floor destroyed") e.destroy(floor);
        if (how == "floor slid away") floor.transform().setPosition({3.5f, -0.25f, 0});
        if (how == "floor switched off") floor.setActive(false);
        run(1.5f);
        // Every ball fell out of the cup: none was left frozen in the air.
        EXPECT_LT(lowest(), -3.0f);
        int stillInCup = 0;
        for (Object* b : balls) stillInCup += b->transform().position().y > -0.5f;
        EXPECT_EQ(stillInCup, 0);
    }
}

TEST_P(RestingBodiesTest, ABallDroppedOnAFrozenPileStopsOnItAndWakesWhatItStrikes) {
    cupWithPile(90);
    run(4);
    const float top = [&] {
        float y = -1e9f;
        for (Object* b : balls) y = std::max(y, b->transform().position().y);
        return y;
    }();
    Object& drop = e.createObject("Drop");
    drop.transform().setPosition({0, 3.5f, 0});
    drop.addComponent<CircleCollider2D>()->radius = 0.1f;
    auto* rb = drop.addComponent<Rigidbody2D>();
    rb->freezeAtRest = true;
    rb->asDrop = GetParam();
    e.frame(1.0f / 60);
    std::size_t before = physics.frozenBodyCount(PhysicsKind::TwoD);
    run(0.8f);
    EXPECT_LT(physics.frozenBodyCount(PhysicsKind::TwoD), before);
    run(4);
    EXPECT_GT(drop.transform().position().y, top - 0.25f);
    EXPECT_EQ(physics.awakeBodyCount(PhysicsKind::TwoD), 0u);
}

TEST_P(RestingBodiesTest, FreezingAndThawingReportNoTouchTwice) {
    cupWithPile(45);
    Object& zone = wall("Zone", {0, 0.5f}, {2, 1});
    zone.getComponent<BoxCollider2D>()->isTrigger = true;
    auto* probe = zone.addComponent<ContactProbe>();
    run(4);
    ASSERT_EQ(physics.frozenBodyCount(PhysicsKind::TwoD), 45u);
    const int entered = probe->count("2D:triggerEnter:Ball");
    const int exited = probe->count("2D:triggerExit:Ball");
    // Waking every ball by code and letting it settle again changes nothing.
    for (Object* b : balls) b->getComponent<Rigidbody2D>()->wakeUp();
    run(4);
    EXPECT_EQ(probe->count("2D:triggerEnter:Ball"), entered);
    EXPECT_EQ(probe->count("2D:triggerExit:Ball"), exited);
    // Whatever lies in the zone has entered once more than it has left.
    int inside = 0;
    for (Object* b : balls) inside += b->transform().position().y < 1.0f;
    EXPECT_EQ(entered - exited, inside);
}

INSTANTIATE_TEST_SUITE_P(BodiesAndDrops, RestingBodiesTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Drops" : "Bodies"; });

}  // namespace
