/*
 * Runs small scenes in the 2D and 3D worlds and checks contacts, triggers, queries, activation,
 * time scale, scaling and loading from data. Helpers choose the component type from a PhysicsKind
 * and hand back base references, which lets one test body loop over both kinds within the same
 * engine. Objects from the first pass stay in the scene during the second, so passes are told
 * apart by position and often by name. ContactProbe components record events while frames run;
 * queries such as pickAt and raycast are called directly and are in places used before any frame
 * has run.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "support/ContactProbe.h"
#include "support/TempDirectory.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/draw/Drawable.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/Rigidbody3D.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Builds the same little scenes in either world.
class PhysicsTest : public ::testing::Test {
protected:
    void run(float seconds) {
        // Whole frames are counted by rounding, so 0.3 and 2.7 seconds give 18 and 162 frames.
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i)
            e.frame(1.0f / 60);
    }
    Object& make(const std::string& name, Vec3 at) {
        Object& o = e.createObject(name);
        o.transform().setPosition(at);
        return o;
    }
    // Matches the start of the strings the contact probe records, and doubles as a suffix that
    // keeps names from the two passes apart.
    static std::string prefix(PhysicsKind kind) { return kind == PhysicsKind::TwoD ? "2D" : "3D"; }

    // The size is a member of each derived collider rather than of Collider, hence the casts. The
    // base reference returned lets callers set shared fields such as offset without knowing the
    // kind.
    Collider& box(Object& o, PhysicsKind kind, Vec2 size, bool trigger = false) {
        Collider* c;
        if (kind == PhysicsKind::TwoD)
            c = o.addComponent<BoxCollider2D>(), static_cast<BoxCollider2D*>(c)->size = size;
        else
            c = o.addComponent<BoxCollider>(),
            static_cast<BoxCollider*>(c)->size = {size.x, size.y};
        c->isTrigger = trigger;
        return *c;
    }
    Collider& ball(Object& o, PhysicsKind kind, float radius) {
        if (kind == PhysicsKind::TwoD) {
            auto* c = o.addComponent<CircleCollider2D>();
            c->radius = radius;
            return *c;
        }
        auto* c = o.addComponent<SphereCollider>();
        c->radius = radius;
        return *c;
    }
    PhysicsBody& body(Object& o, PhysicsKind kind) {
        if (kind == PhysicsKind::TwoD) return *o.addComponent<Rigidbody2D>();
        return *o.addComponent<Rigidbody3D>();
    }
    // A floor whose top is at y = 0.
    Object& floor(PhysicsKind kind, const std::string& name = "Floor") {
        // The box is 1 high, so a centre at -0.5 puts its top at 0. A ball of the default radius
        // then rests with its centre at 0.25.
        Object& f = make(name, {0, -0.5f, 0});
        box(f, kind, {20, 1});
        return f;
    }
    Object& fallingBall(PhysicsKind kind, Vec3 at, const std::string& name = "Ball",
                        float radius = 0.25f) {
        Object& b = make(name, at);
        body(b, kind);
        ball(b, kind, radius);
        return b;
    }

    // Has to come before physics, which takes it in its constructor and is destroyed first.
    Engine e;
    Physics physics{e};
};

const PhysicsKind kKinds[] = {PhysicsKind::TwoD, PhysicsKind::ThreeD};

TEST_F(PhysicsTest, DynamicBodyFallsAndComesToRestOnAStaticFloor) {
    for (PhysicsKind kind : kKinds) {
        SCOPED_TRACE(prefix(kind));
        // Both floors lie in the same place; this works because they belong to different worlds.
        Object& f = floor(kind, "Floor" + prefix(kind));
        Object& b =
            fallingBall(kind, {static_cast<float>(kind == PhysicsKind::TwoD ? -3 : 3), 3, 2},
                        "Ball" + prefix(kind));
        auto* fp = f.addComponent<ContactProbe>();
        auto* bp = b.addComponent<ContactProbe>();
        run(0.3f);
        // An early look, after 18 frames, shows the ball falls over time rather than being placed
        // on the floor at once.
        EXPECT_LT(b.transform().position().y, 3.0f);
        run(2.7f);
        Vec3 p = b.transform().position();
        EXPECT_NEAR(p.y, 0.25f, 0.02f);
        EXPECT_FLOAT_EQ(p.z, 2);  // depth stays as the object had it
        EXPECT_NEAR(b.getComponent<PhysicsBody>()->velocity().y, 0, 0.05f);
        const std::string k = prefix(kind);
        // The full list is compared, so a repeated enter or a stray exit while the ball settles
        // would fail here.
        EXPECT_EQ(bp->seen, (std::vector<std::string>{k + ":collisionEnter:Floor" + k}));
        EXPECT_EQ(fp->seen, (std::vector<std::string>{k + ":collisionEnter:Ball" + k}));
        // Seen from the ball, the floor lies below and comes up at it.
        EXPECT_LT(bp->contacts[0].normal.y, -0.9f);
        // The ball moves down, so relative to it the floor moves up and y is positive.
        EXPECT_GT(bp->contacts[0].relativeVelocity.y, 1.0f);
        // The same touch seen from the floor has its normal turned round, pointing up at the ball.
        EXPECT_GT(fp->contacts[0].normal.y, 0.9f);
        // Each side gets the pair in its own order: own is the collider on the object that holds
        // the probe.
        EXPECT_EQ(bp->contacts[0].ownCollider, b.getComponent<Collider>());
        EXPECT_EQ(bp->contacts[0].otherCollider, f.getComponent<Collider>());
    }
}

TEST_F(PhysicsTest, TriggerEntryIsReportedOnceToBothSidesAndExitWhenLeaving) {
    for (PhysicsKind kind : kKinds) {
        SCOPED_TRACE(prefix(kind));
        const std::string k = prefix(kind);
        // The 2D and 3D zones stand 10 units apart, so the two passes do not share space.
        Object& zone = make("Zone" + k, {kind == PhysicsKind::TwoD ? -5.0f : 5.0f, 0, 0});
        box(zone, kind, {3, 1}, true);
        // A capsule is several pieces; it still enters once.
        Object& cap = make("Capsule" + k, zone.transform().position() + Vec3{0, 3, 0});
        body(cap, kind);
        if (kind == PhysicsKind::TwoD)
            cap.addComponent<CapsuleCollider2D>()->size = {0.4f, 1.2f};
        else
            cap.addComponent<CapsuleCollider>()->height = 1.2f;
        auto* zp = zone.addComponent<ContactProbe>();
        auto* cp = cap.addComponent<ContactProbe>();
        // The capsule starts 3 above the zone's centre, and two seconds are enough for it to fall
        // in and out again, so both events can be expected.
        run(2);
        EXPECT_LT(cap.transform().position().y, -2.0f);  // a trigger does not hold it
        EXPECT_EQ(zp->seen, (std::vector<std::string>{k + ":triggerEnter:Capsule" + k,
                                                      k + ":triggerExit:Capsule" + k}));
        EXPECT_EQ(cp->seen, (std::vector<std::string>{k + ":triggerEnter:Zone" + k,
                                                      k + ":triggerExit:Zone" + k}));
    }
}

TEST_F(PhysicsTest, TheTwoWorldsNeverMeet) {
    for (PhysicsKind kind : kKinds) {
        SCOPED_TRACE(prefix(kind));
        // The floor and the zone are built in the world the ball is not in.
        PhysicsKind other = kind == PhysicsKind::TwoD ? PhysicsKind::ThreeD : PhysicsKind::TwoD;
        float x = kind == PhysicsKind::TwoD ? -4.0f : 4.0f;
        Object& f = make("Floor", {x, -0.5f, 0});
        box(f, other, {4, 1});
        Object& zone = make("Zone", {x, 1, 0});
        box(zone, other, {4, 1}, true);
        Object& b = fallingBall(kind, {x, 3, 0});
        auto* fp = f.addComponent<ContactProbe>();
        auto* zp = zone.addComponent<ContactProbe>();
        auto* bp = b.addComponent<ContactProbe>();
        run(1.5f);
        // The ball must end below the floor, whose underside is at y = -1. Without this check the
        // empty event lists could just mean it never got that far.
        EXPECT_LT(b.transform().position().y, -1.0f);
        EXPECT_TRUE(fp->seen.empty());
        EXPECT_TRUE(zp->seen.empty());
        EXPECT_TRUE(bp->seen.empty());
        // Asks in the ball's world at the centre of the floor. The floor is in the other world and
        // the ball has already fallen past, so nothing is found.
        EXPECT_TRUE(physics.overlapCircle(kind, {x, -0.5f}, 0.1f).empty());
    }
}

TEST_F(PhysicsTest, InactiveObjectsTakeNoPartAndRejoinWhenActivated) {
    // A floor switched off lets the ball through; a zone switched off sees nothing.
    Object& f = floor(PhysicsKind::TwoD);
    f.setActive(false);
    Object& zone = make("Zone", {5, 0, 0});
    box(zone, PhysicsKind::TwoD, {2, 2}, true);
    auto* zp = zone.addComponent<ContactProbe>();
    Object& b = fallingBall(PhysicsKind::TwoD, {0, 2, 0});
    run(1);
    EXPECT_LT(b.transform().position().y, -1.0f);

    // A resting ball inside the zone, switched off and on again.
    Object& still = make("Still", {5, 0, 0});
    // Without gravity the ball stays inside the zone, so any enter or exit comes from switching it
    // off and on.
    body(still, PhysicsKind::TwoD).gravityScale = 0;
    ball(still, PhysicsKind::TwoD, 0.25f);
    auto* sp = still.addComponent<ContactProbe>();
    run(0.1f);
    EXPECT_EQ(zp->seen, (std::vector<std::string>{"2D:triggerEnter:Still"}));
    still.setActive(false);
    run(0.1f);
    // The zone learns it left; the switched-off ball hears nothing.
    EXPECT_EQ(zp->seen,
              (std::vector<std::string>{"2D:triggerEnter:Still", "2D:triggerExit:Still"}));
    EXPECT_EQ(sp->seen, (std::vector<std::string>{"2D:triggerEnter:Zone"}));
    // The zone is still active and covers this point, but the last argument leaves triggers out.
    // The empty result therefore speaks for the ball.
    EXPECT_TRUE(physics.overlapCircle(PhysicsKind::TwoD, {5, 0}, 0.1f, ~0u, false).empty());
    still.setActive(true);
    run(0.1f);
    // Coming back counts as a new entry, on both sides, although the ball never moved.
    EXPECT_EQ(zp->count("2D:triggerEnter:Still"), 2);
    EXPECT_EQ(sp->count("2D:triggerEnter:Zone"), 2);

    zone.setActive(false);
    f.setActive(true);
    // Falls through the place the zone covers, so the zone would record it if it still took part.
    fallingBall(PhysicsKind::TwoD, {5, 2, 0}, "Late");
    run(1);
    EXPECT_EQ(zp->count("2D:triggerEnter:Late"), 0);
}

TEST_F(PhysicsTest, DestroyingAndCreatingObjectsInsideAHookIsSafe) {
    // Two zones over the same ground, both consuming what enters: every particle
    // is consumed once, and each consumption drops a stone in its place.
    int consumed = 0;
    // These references turn false once their object is destroyed, which the test reads after the
    // run; plain pointers would be left dangling.
    std::vector<Ref<Object>> balls;
    for (const char* name : {"ZoneA", "ZoneB"}) {
        Object& zone = make(name, {0, 0, 0});
        box(zone, PhysicsKind::TwoD, {6, 1}, true);
        // Captures consumed by reference, so the hook may run just while this test body is active.
        // No frame is run after the one call to run below.
        zone.addComponent<ContactProbe>()->onEnter = [&](const Contact& c) {
            ++consumed;
            Object& stone = e.createObject("Stone");
            // The position is read before the ball is destroyed. Dropping the stone 3 lower puts
            // it beneath both zones, which end at y = -0.5, so the stones do not set off further
            // entries.
            stone.transform().setPosition(c.other->transform().position() + Vec3{0, -3, 0});
            stone.addComponent<CircleCollider2D>()->radius = 0.1f;
            e.destroy(*c.other);
            e.destroy(c.otherCollider->object());  // twice is harmless
        };
    }
    // The balls start at x = -2, -1, 0, 1 and 2, all within the zones, which reach from -3 to 3.
    for (int i = 0; i < 5; ++i)
        balls.emplace_back(&fallingBall(PhysicsKind::TwoD, {-2.0f + i, 1.5f, 0}, "Ball"));
    run(1.5f);
    // Five and not ten: once one zone has consumed a ball, the other must not be told of it.
    EXPECT_EQ(consumed, 5);
    for (auto& r : balls) EXPECT_FALSE(r);
    int stones = 0;
    // The circle reaches up to y = 0 and so touches the zones as well, which is why the hits are
    // filtered by name.
    for (Collider* c : physics.overlapCircle(PhysicsKind::TwoD, {0, -3}, 3))
        stones += c->object().name() == "Stone";
    EXPECT_EQ(stones, 5);
}

TEST_F(PhysicsTest, OverlapSphereSeesOnlyTheSceneWorldOnMaskedLayers) {
    Object& ground = floor(PhysicsKind::ThreeD, "Ground");
    ground.setLayer(9);
    Object& wall = make("Wall", {0.5f, 1, 0});
    wall.setLayer(3);
    box(wall, PhysicsKind::ThreeD, {0.2f, 2});
    // Shares layer 9 with the ground and lies within reach of the spheres, so its world is the one
    // thing that keeps it out of the results.
    Object& flat = make("Particles", {0, 0.1f, 0});
    flat.setLayer(9);
    box(flat, PhysicsKind::TwoD, {1, 0.2f});

    struct Case {
        Vec3 center;
        float radius;
        std::uint32_t mask;
        std::vector<Object*> expected;
    };
    // The wall's near face is at x = 0.5 - 0.1 = 0.4. A radius of 0.2 around x = 0 stops short of
    // it, while 0.5 reaches it. The ground's top at y = 0 is within 0.2 of y = 0.1 but not of y =
    // 0.3.
    const Case cases[] = {
        {{0, 0.1f, 0}, 0.2f, 1u << 9, {&ground}},
        {{0, 0.1f, 0}, 0.2f, 1u << 3, {}},
        {{0, 0.1f, 0}, 0.5f, (1u << 3) | (1u << 9), {&ground, &wall}},
        {{0, 0.3f, 7}, 0.2f, 1u << 9, {}},  // depth plays no part; the sphere is above the floor
        {{-3, 1, 0}, 0.5f, ~0u, {}},
    };
    for (const Case& c : cases) {
        std::vector<Object*> got;
        for (Collider* col : physics.overlapSphere(c.center, c.radius, c.mask))
            got.push_back(&col->object());
        // Both lists are sorted by address, so the test does not depend on the order in which the
        // query reports its hits.
        std::sort(got.begin(), got.end());
        std::vector<Object*> want = c.expected;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << "at " << c.center.x << "," << c.center.y << " r " << c.radius;
    }
}

TEST_F(PhysicsTest, RaycastFindsTheNearestSolidOnTheMask) {
    Object& ground = floor(PhysicsKind::ThreeD, "Ground");
    ground.setLayer(9);
    Object& shelf = make("Shelf", {0, 2, 0});
    box(shelf, PhysicsKind::ThreeD, {2, 0.2f});
    Object& zone = make("Zone", {0, 4, 0});
    box(zone, PhysicsKind::ThreeD, {2, 1}, true);

    // Casts straight down from y = 6. On the way lie the trigger zone with its top at 4.5, the
    // shelf at 2.1 and the ground at 0. A miss is turned into a null pointer.
    auto down = [&](std::uint32_t mask, float dist) {
        auto hit = physics.raycast(PhysicsKind::ThreeD, {0, 6, 0}, {0, -1, 0}, dist, mask);
        return hit ? hit->object : nullptr;
    };
    // The zone is nearer, but triggers are skipped unless asked for, so the shelf is the first
    // hit.
    EXPECT_EQ(down(~0u, 10), &shelf);
    // The mask also removes the shelf, leaving the ground behind it.
    EXPECT_EQ(down(1u << 9, 10), &ground);
    // A reach of 3 ends at y = 3, past the trigger but short of the shelf.
    EXPECT_EQ(down(~0u, 3), nullptr);
    auto hit = physics.raycast(PhysicsKind::ThreeD, {0, 6, 0}, {0, -1, 0}, 10, ~0u, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &zone);
    // With triggers included the ray stops at the zone's top: 6 - 4.5 = 1.5.
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-3f);
}

// The least a Drawable needs here: an extent. It exists to give an object a sortingOrder.
class FlatPicture : public Drawable {
public:
    Vec2 extent() const override { return {1, 1}; }
};

TEST_F(PhysicsTest, PickAtListsCollidersOfBothWorldsTopmostFirst) {
    Object& back = make("Back", {0, 0, 5});
    box(back, PhysicsKind::ThreeD, {2, 2});
    Object& front = make("Front", {0.5f, 0, -1});
    box(front, PhysicsKind::TwoD, {2, 2}, true);
    Object& middle = make("Middle", {0, 0.5f, 0});
    box(middle, PhysicsKind::TwoD, {2, 2});
    Object& raised = make("Raised", {0, 0, 9});
    box(raised, PhysicsKind::ThreeD, {2, 2});
    // A higher sorting order beats depth: at z = 9 this object is the farthest of all, yet it is
    // expected first. The others carry no drawable and follow by z, lowest first.
    raised.addComponent<FlatPicture>()->sortingOrder = 3;
    // Its z of -9 would put it ahead of Front, but it does not cover the picked point and must not
    // be listed.
    Object& away = make("Away", {5, 0, -9});
    box(away, PhysicsKind::TwoD, {1, 1});

    std::vector<std::string> names;
    for (Collider* c : physics.pickAt({0.2f, 0.2f, 0})) names.push_back(c->object().name());
    // Front is a trigger and still appears, so picking does not leave triggers out.
    EXPECT_EQ(names, (std::vector<std::string>{"Raised", "Front", "Middle", "Back"}));
    EXPECT_TRUE(physics.pickAt({0, 3, 0}).empty());
}

TEST_F(PhysicsTest, TimeScaleZeroFreezesBodiesAndOneResumesThem) {
    Object& b = fallingBall(PhysicsKind::ThreeD, {0, 5, 0});
    Object& p = fallingBall(PhysicsKind::TwoD, {1, 5, 0}, "Particle");
    run(0.5f);
    // Both balls are still in mid-air here, so any step taken during the pause would move them.
    Vec3 atPause = b.transform().position();
    Vec3 particleAtPause = p.transform().position();
    e.time().setTimeScale(0);
    run(1);
    // Compared exactly: a paused body must not drift at all, although frames keep running.
    EXPECT_EQ(b.transform().position(), atPause);
    EXPECT_EQ(p.transform().position(), particleAtPause);
    e.time().setTimeScale(1);
    run(0.2f);
    EXPECT_LT(b.transform().position().y, atPause.y);
    EXPECT_LT(p.transform().position().y, particleAtPause.y);
}

TEST_F(PhysicsTest, ScaleAndHalfTurnOfTheObjectApplyToItsShapes) {
    // Twice the scale: the ball lands on a box top at y = 1, not 0.5.
    Object& block = make("Block", {0, 0, 0});
    box(block, PhysicsKind::ThreeD, {1, 1});
    block.transform().setLocalScale({2, 2, 2});
    Object& b = fallingBall(PhysicsKind::ThreeD, {0, 3, 0});
    run(2);
    // The block's half height is 0.5 * 2 = 1, and the ball's radius adds 0.25.
    EXPECT_NEAR(b.transform().position().y, 1.25f, 0.02f);

    // Scaling at run time rebuilds the shape.
    block.transform().setLocalScale({4, 4, 4});
    // The block's top jumps to y = 2 while the ball's centre is at 1.25, so the ball starts this
    // second inside the block and has to be pushed out to 2.25.
    run(1);
    EXPECT_NEAR(b.transform().position().y, 2.25f, 0.05f);

    // A shape offset to the right shows on the left of an object facing the camera.
    Object& turned = make("Turned", {10, 0, 0});
    auto& c = box(turned, PhysicsKind::ThreeD, {0.5f, 0.5f});
    c.offset = {1, 0, 0};
    turned.transform().setEulerAngles({0, 180, 0});
    // The half turn maps the offset of +1 to -1, so the shape sits at x = 10 - 1 = 9. No frame has
    // run since the object was made, so the query itself has to see the new shape and its turn.
    EXPECT_EQ(physics.pickAt({9, 0, 0}).size(), 1u);
    EXPECT_TRUE(physics.pickAt({11, 0, 0}).empty());
}

TEST_F(PhysicsTest, PulledSupportLetsASleepingPileFall) {
    Object& pin = make("Pin", {0, 0, 0});
    box(pin, PhysicsKind::TwoD, {3, 0.3f});
    std::vector<Object*> pile;
    // Balls of diameter 0.2 are set 0.22 apart from x = -1 to 0.98, in a row just above the pin.
    for (int i = 0; i < 10; ++i)
        pile.push_back(&fallingBall(PhysicsKind::TwoD, {-1.0f + 0.22f * i, 0.3f, 0}, "Drop", 0.1f));
    run(3);
    // The test is about waking bodies up, so it stops here if they are not asleep in the first
    // place.
    ASSERT_EQ(physics.awakeBodyCount(PhysicsKind::TwoD), 0u) << "the pile should be asleep";
    // The pin slides out sideways, as its tween would move it.
    for (int i = 0; i < 30; ++i) {
        // Thirty moves of 0.2 shift the pin by 6, so its left end goes from -1.5 to 4.5, clear of
        // the whole pile.
        pin.transform().translate({0.2f, 0, 0});
        e.frame(1.0f / 60);
    }
    run(1);
    for (Object* o : pile) EXPECT_LT(o->transform().position().y, -1.0f);
}

TEST_F(PhysicsTest, EdgeChainHoldsFastParticles) {
    // A cup drawn from its top left, down, across and up: the solid lies outside.
    Object& cup = make("Cup", {0, 0, 0});
    auto* edge = cup.addComponent<EdgeCollider2D>();
    // The solid side is to the right of travel. Going down the left wall that is towards -x, so
    // the inside, 4 wide, stays free.
    edge->points = {{-2, 3}, {-2, 0}, {2, 0}, {2, 3}};
    std::vector<Object*> drops;
    // As fast as a drop from the top of the screen: a quarter of a unit per step.
    for (int i = 0; i < 40; ++i) {
        // Eight drops to a row, from x = -1.4 to 1.4. The small extra height for each drop keeps
        // the rows from being level.
        Object& d =
            fallingBall(PhysicsKind::TwoD,
                        {-1.4f + 0.4f * (i % 8), 1 + 0.3f * (i / 8) + 0.037f * i, 0}, "Drop", 0.1f);
        // At 15 a second a drop moves 0.25 in one step, more than its own diameter of 0.2, so it
        // could jump a thin line between two steps. Odd and even drops fly at opposite walls.
        d.getComponent<PhysicsBody>()->setVelocity({(i % 2 ? 6.0f : -6.0f), -15});
        drops.push_back(&d);
    }
    run(3);
    for (Object* d : drops) {
        Vec3 p = d->transform().position();
        // A drop on the bottom has its centre at about 0.1 and one at a wall at about 1.9 from the
        // middle. The bounds allow half a radius of sinking in.
        EXPECT_GT(p.y, 0.05f);
        EXPECT_GT(p.x, -1.95f);
        EXPECT_LT(p.x, 1.95f);
    }
}

TEST(PhysicsData, CollidersAndBodiesLoadFromTemplates) {
    // Declared before the engine, so the directory outlives the engine that is given its path.
    TempDirectory dir;
    std::filesystem::create_directories(dir / "Levels");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(dir / "Levels" / "Tank.json") << R"({
      "name": "Tank",
      "children": [
        { "name": "Cup", "components": [
            { "type": "EdgeCollider2D", "points": [[-1, 2], [-1, 0], [1, 0], [1, 2]],
              "thickness": 0.4, "friction": 0.1 } ] },
        { "name": "Drop", "tag": "water", "position": [0, 1, 0], "components": [
            { "type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 2, "mass": 0.5 },
            { "type": "CircleCollider2D", "radius": 0.1, "bounciness": 0.2 } ] },
        { "name": "Hero", "position": [5, 1, 0], "components": [
            { "type": "Rigidbody3D", "isKinematic": true, "freezeRotation": true },
            { "type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "direction": "Y",
              "offset": [0, 0.9, 0] } ] },
        { "name": "Volume", "position": [5, 0, 0], "layer": 13, "components": [
            { "type": "BoxCollider", "size": [1, 2, 1], "isTrigger": true },
            { "type": "Camera", "orthographicSize": 6.4, "backgroundColor": "#102030" } ] }
      ] })";
    Engine e(dir.path());
    Physics physics(e);
    std::vector<DataError> errors;
    // Loading collects its errors in the list, and the check below prints the first one when the
    // result is null.
    Object* tank = e.instantiate("Levels/Tank", nullptr, &errors);
    ASSERT_NE(tank, nullptr) << (errors.empty() ? "" : errors[0].toString());
    for (int i = 0; i < 120; ++i) e.frame(1.0f / 60);
    Object* drop = tank->findChild("Drop");
    // The drop rests on the cup's bottom line at y = 0, one radius of 0.1 above it. This shows
    // that the points and the radius were read.
    EXPECT_NEAR(drop->transform().position().y, 0.1f, 0.02f);
    EXPECT_EQ(drop->getComponent<PhysicsBody>()->effectiveType(), BodyType::Dynamic);
    Object* hero = tank->findChild("Hero");
    // Two seconds without falling shows that isKinematic was read from the data.
    EXPECT_FLOAT_EQ(hero->transform().position().y, 1);
    // The mask picks layer 13, and the single hit must be the volume, so layer and size came
    // through.
    auto over = physics.overlapSphere({5, 0.5f, 0}, 0.1f, 1u << 13);
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(&over[0]->object(), tank->findChild("Volume"));
    // The capsule's centre is at 1 + 0.9 = 1.9, so it spans y = 1 to 2.8. Without the offset it
    // would end at 1.9 and miss this sphere; the volume ends at y = 1.
    EXPECT_EQ(physics.overlapSphere({5, 2.5f, 0}, 0.05f).size(), 1u);  // the capsule's offset top
}

}  // namespace
