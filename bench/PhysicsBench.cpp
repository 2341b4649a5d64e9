// One physics step of a pile of r = 0.1 circles settling in a cup, through the
// engine (components, transforms, contact bookkeeping) and the same scene
// written directly against Box2D, side by side.
//
//   prankhouse_bench --benchmark_filter=PhysicsStep
//
// The pile starts packed at rest spacing; each side first steps half a second
// untimed, then every timed iteration is one 1/60 s step.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsGeometry.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr float kRadius = 0.1f;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmUpSteps = 30;
constexpr float kThickness = 0.5f;
constexpr float kFriction = 0.4f;

// The cup and where each circle starts, shared by both sides.
struct Pile {
    std::vector<engine::Vec2> cup;
    std::vector<engine::Vec2> circles;
};

Pile makePile(int count) {
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const float d = 2 * kRadius;
    const float width = columns * d + d;
    const int rows = (count + columns - 1) / columns;
    const float height = rows * d + 2;
    Pile p;
    p.cup = {{-width / 2, height}, {-width / 2, 0}, {width / 2, 0}, {width / 2, height}};
    for (int i = 0; i < count; ++i) {
        int row = i / columns, col = i % columns;
        // Odd rows shifted a little so the pile slumps rather than standing as a lattice.
        float x = -width / 2 + d + col * d + (row % 2 ? 0.02f : 0.0f);
        float y = kRadius + 0.001f + row * d;
        p.circles.push_back({x, y});
    }
    return p;
}

void rawStep(benchmark::State& state, int count) {
    Pile pile = makePile(count);
    b2World world(b2Vec2(0, -9.81f));
    world.SetAllowSleeping(true);
    world.SetContinuousPhysics(false);
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    for (auto& quad : engine::PhysicsGeometry::thickPath(pile.cup, kThickness, false)) {
        b2Vec2 pts[4];
        for (int i = 0; i < 4; ++i) pts[i].Set(quad[i].x, quad[i].y);
        b2PolygonShape shape;
        shape.Set(pts, 4);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.friction = kFriction;
        ground->CreateFixture(&fd);
    }
    for (const engine::Vec2& at : pile.circles) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(at.x, at.y);
        bd.angularDamping = 0.05f;
        b2Body* b = world.CreateBody(&bd);
        b2CircleShape circle;
        circle.m_radius = kRadius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1;
        fd.friction = kFriction;
        b->CreateFixture(&fd);
    }
    for (int i = 0; i < kWarmUpSteps; ++i) world.Step(kStep, 8, 3);
    for (auto _ : state) world.Step(kStep, 8, 3);
    int awake = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) awake += b->IsAwake();
    state.counters["awake"] = awake;
}

void engineStep(benchmark::State& state, int count) {
    Pile pile = makePile(count);
    engine::Engine e;
    engine::Physics physics(e);
    engine::Object& cup = e.createObject("Cup");
    auto* edge = cup.addComponent<engine::EdgeCollider2D>();
    edge->points = pile.cup;
    edge->thickness = kThickness;
    edge->friction = kFriction;
    for (const engine::Vec2& at : pile.circles) {
        engine::Object& o = e.createObject("Drop");
        o.transform().setPosition({at.x, at.y, 0});
        o.addComponent<engine::Rigidbody2D>();
        auto* c = o.addComponent<engine::CircleCollider2D>();
        c->radius = kRadius;
        c->friction = kFriction;
    }
    for (int i = 0; i < kWarmUpSteps; ++i) physics.fixedStep(kStep);
    for (auto _ : state) physics.fixedStep(kStep);
    state.counters["awake"] =
        static_cast<double>(physics.awakeBodyCount(engine::PhysicsKind::TwoD));
}

// Fewer timed steps for the bigger piles keep the whole run to well under a minute.
const bool registered = [] {
    for (auto [count, steps] : {std::pair{500, 240}, std::pair{2000, 90}, std::pair{8000, 20}}) {
        std::string n = std::to_string(count);
        benchmark::RegisterBenchmark(("PhysicsStep/Box2D/" + n).c_str(), rawStep, count)
            ->Iterations(steps)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("PhysicsStep/Engine/" + n).c_str(), engineStep, count)
            ->Iterations(steps)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
