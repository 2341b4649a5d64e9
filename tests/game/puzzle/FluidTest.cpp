/*
 * Checks how water and lava particles turn to stone, first contact by contact and then in a full
 * simulation. The fixture tests build single particles, call the collision handler directly and
 * step frames past the half-second wait, then count objects tagged "stone". The pour test instead
 * lets emitters and 2D physics produce the contacts, and checks that the reaction stops. A last
 * fixture test covers the emitter's own upper limit.
 */
#include "game/puzzle/Fluid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/draw/Sprite.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"
#include "game/puzzle/ParticleEmitter.h"

namespace {

constexpr float kStep = 1.0f / 60;

class FluidTest : public ::testing::Test {
protected:
    engine::Engine e{PH_SOURCE_DATA_DIR};

    // Rounds to whole frames, because a plain cast could drop one when the division lands just
    // under an integer: 0.45 s is 27 frames and 0.1 s is 6.
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i)
            e.frame(kStep);
    }
    // Builds by hand a particle with just a sprite and a Fluid. The tag tells water from lava, and
    // the 0.5 s wait is 30 frames, which the run lengths in the tests are chosen around.
    engine::Object& particle(const char* tag, engine::Vec3 at = {}) {
        engine::Object& o = e.createObject(tag);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<engine::Sprite>()->shape = engine::SpriteShape::liquid;
        auto* f = o.addComponent<Fluid>();
        f->Stones = "Prefabs/Particles/Stone";
        f->waitTimeToDestroy = 0.5f;
        return o;
    }
    // Runs only self's side of the contact; other's handler is not called. The fixture creates no
    // Physics, so the tests deliver contacts this way, and the direction of each call matters.
    static void touch(engine::Object& self, engine::Object& other) {
        engine::Contact c;
        c.other = &other;
        self.getComponent<Fluid>()->onCollisionEntered2D(c);
    }
    // Looks at the sprite, not the active flag: a spent particle is still an object that can be
    // touched and moved.
    static bool visible(const engine::Object& o) {
        return !o.getComponent<engine::Sprite>()->cleared();
    }
    std::size_t stones() const { return e.findAllWithTag("stone").size(); }
};

TEST_F(FluidTest, OnlyWaterTouchedByLavaActsAndTheStoneAppearsWhereTheLavaHasGone) {
    struct Case {
        const char* self;
        const char* other;
        bool vanishes;
        std::size_t stones;
    } cases[] = {{"lava", "lava", false, 0},
                 {"water", "water", false, 0},
                 {"lava", "water", false, 0},
                 {"water", "lava", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.self) + " touched by " + c.other);
        // Clears the scene between cases, since stones() counts by tag over the whole engine and
        // would include leftovers.
        for (engine::Object* r : e.roots()) e.destroy(*r);
        e.frame(kStep);
        engine::Object& self = particle(c.self, {0, 0, 0});
        engine::Object& other = particle(c.other, {0.1f, 0, 0});
        touch(self, other);
        EXPECT_EQ(visible(self), !c.vanishes);
        EXPECT_TRUE(visible(other));
        // The lava flows on before the wait ends; the stone goes where it is then.
        other.transform().setPosition({1.5f, -2, 0});
        // 27 frames are still inside the 30-frame wait; the 6 after them bring the total to 33,
        // just past it.
        run(0.45f);
        EXPECT_EQ(stones(), 0u);
        run(0.1f);
        ASSERT_EQ(stones(), c.stones);
        if (c.stones) {
            engine::Object* stone = e.findWithTag("stone");
            EXPECT_NEAR(stone->transform().position().x, 1.5f, 1e-4f);
            EXPECT_NEAR(stone->transform().position().y, -2.0f, 1e-4f);
            EXPECT_FALSE(visible(other));
        }
    }
}

TEST_F(FluidTest, LavaGlowsFromItsFirstFrameUntilItSolidifies) {
    engine::Object& lava = particle("lava");
    engine::Object& glow = e.createObject("Glow", &lava);
    // Both glows start inactive, so after one frame an active one was switched on by its Fluid.
    // The water has a lavaEffect too, which shows that the tag decides and not the field being
    // set.
    glow.setActive(false);
    lava.getComponent<Fluid>()->lavaEffect = &glow;
    engine::Object& water = particle("water");
    engine::Object& waterGlow = e.createObject("Glow", &water);
    waterGlow.setActive(false);
    water.getComponent<Fluid>()->lavaEffect = &waterGlow;
    e.frame(kStep);
    EXPECT_TRUE(glow.activeSelf());
    EXPECT_FALSE(waterGlow.activeSelf());
    touch(water, lava);
    run(0.6f);
    EXPECT_FALSE(glow.activeSelf());
}

TEST_F(FluidTest, EachParticleIsThePlaceOfOneStoneHoweverOftenItIsTouched) {
    engine::Object& lava = particle("lava");
    engine::Object& w1 = particle("water");
    engine::Object& w2 = particle("water");
    engine::Object& w3 = particle("water");
    // Three waters claim the same lava, and w1 touches it twice, yet one lava gives one stone.
    for (engine::Object* w : {&w1, &w2, &w3}) touch(*w, lava);
    touch(w1, lava);
    run(0.6f);
    ASSERT_EQ(stones(), 1u);
    // The stone lies on the lava it was made for, and on the waters: the
    // lava is spent, each water becomes one stone of its own.
    engine::Object* stone = e.findWithTag("stone");
    // The stone came from the prefab, and touch needs a Fluid on it. Expected total: the first
    // stone plus one for each of the three waters, 4; the lava and the repeated w1 add none.
    for (engine::Object* other : {&lava, &w1, &w2, &w3, &w1}) touch(*stone, *other);
    run(0.6f);
    EXPECT_EQ(stones(), 4u);
    // Every stone now touches every spent particle, three times over, and the count must stay at
    // 4.
    for (int round = 0; round < 3; ++round)
        for (engine::Object* s : e.findAllWithTag("stone"))
            for (engine::Object* other : {&lava, &w1, &w2, &w3}) touch(*s, *other);
    run(0.6f);
    EXPECT_EQ(stones(), 4u);
}

// A pool of lava poured onto water in a real particle world: the chain of
// stones ends, with no more stones than particles, and nothing more is made
// once the particles have settled.
class FluidPourTest : public ::testing::TestWithParam<bool> {};

TEST_P(FluidPourTest, LavaPouredOntoWaterEndsWithNoMoreStonesThanParticles) {
    engine::Engine e(PH_SOURCE_DATA_DIR);
    engine::Physics physics(e);
    auto wall = [&](const char* name, engine::Vec2 at, engine::Vec2 size) {
        engine::Object& o = e.createObject(name);
        o.transform().setPosition({at.x, at.y, 0});
        o.addComponent<engine::BoxCollider2D>()->size = size;
    };
    // The floor's top is at y = 0 and the walls' inner faces are at x = -1 and x = 1, a basin 2
    // wide that holds the 1.8 wide emitter area.
    wall("Floor", {0, -0.25f}, {3, 0.5f});
    wall("Left", {-1.25f, 1.5f}, {0.5f, 4});
    wall("Right", {1.25f, 1.5f}, {0.5f, 4});
    auto pour = [&](const char* prefab, int count, float y) {
        engine::Object& o = e.createObject(prefab);
        o.transform().setPosition({0, y, 0});
        auto* em = o.addComponent<ParticleEmitter>();
        em->prefab = std::string("Prefabs/Particles/") + prefab;
        em->count = count;
        em->area = {1.8f, 0.8f};
        em->spacing = 0.16f;
        return em;
    };
    pour("Water", 120, 0.45f);
    pour("Lava", 80, 2.2f);
    const int particles = 200;
    for (int i = 0; i < 60 * 20; ++i) {
        e.frame(kStep);
        // Waits for the first frame because the emitters create their particles during it; before
        // that there are no particle bodies to switch to drops.
        if (i == 0 && GetParam())
            for (auto* rb : e.findComponents<engine::PhysicsBody>()) rb->setAsDrop(true);
    }
    const std::size_t stones = e.findAllWithTag("stone").size();
    EXPECT_GT(stones, 20u);
    EXPECT_LE(stones, static_cast<std::size_t>(particles));
    const std::size_t objects = e.objectCount();
    // Another 40 s of game time after the first 20. An unchanged object count and no awake 2D body
    // show that the chain has ended, not merely slowed.
    for (int i = 0; i < 60 * 40; ++i) e.frame(kStep);
    EXPECT_EQ(e.objectCount(), objects);
    EXPECT_EQ(physics.awakeBodyCount(engine::PhysicsKind::TwoD), 0u);
}

// Data that skipped validation cannot ask for more particles than a frame can simulate.
TEST_F(FluidTest, AnEmitterMakesNoMoreThanAFrameCanSimulate) {
    engine::Object& o = e.createObject("Pour");
    auto* em = o.addComponent<ParticleEmitter>();
    em->prefab = "Prefabs/Particles/Water";
    em->count = 200000;
    em->spacing = 0.001f;
    e.frame(kStep);
    EXPECT_EQ(em->emitted(), ParticleEmitter::kMostPerLevel);
    EXPECT_EQ(o.children().size(), static_cast<std::size_t>(ParticleEmitter::kMostPerLevel));
    // Nothing is asserted here; the capped pile just has to get through half a second of frames.
    for (int i = 0; i < 30; ++i) e.frame(kStep);
}

INSTANTIATE_TEST_SUITE_P(BodiesAndDrops, FluidPourTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Drops" : "Bodies"; });

}  // namespace
