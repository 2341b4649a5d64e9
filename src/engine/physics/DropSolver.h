#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Vec2.h"

namespace engine {

class PhysicsContacts;
struct PhysicsEntry;
struct PhysicsSlot;

// Drops of water, lava and the like, simulated together instead of as a Box2D body each.
// Neighbours are found by grid cell; where two overlap they push apart (pressure) and share
// their velocity (viscosity). The world's shapes are found by Box2D queries: solid ones push
// drops out (and moving ones are pushed back), volumes are entered. A drop slower than a
// walk for half a second rests at no cost until something near it moves, goes or strikes it.
// Touches are reported as the world's own: drop and drop, drop and shape, drop and volume.
class DropSolver {
public:
    DropSolver(b2World& world, PhysicsContacts& contacts);
    DropSolver(const DropSolver&) = delete;
    DropSolver& operator=(const DropSolver&) = delete;

    struct Shape {
        float radius = 0.05f;
        float friction = 0.2f;
        float mass = 0.01f;
        float gravityScale = 1;
        float damping = 0;
        bool rests = true;
    };
    // Makes entry a drop at `at`, or updates its shape; it starts awake.
    void place(PhysicsEntry& entry, PhysicsSlot& slot, Vec2 at, Vec2 velocity,
               const Shape& shape);
    // Ends its touches and wakes what rested on it.
    void remove(PhysicsEntry& entry);
    // Code moved the drop or set its velocity.
    void move(PhysicsEntry& entry, Vec2 at);
    void setVelocity(PhysicsEntry& entry, Vec2 velocity);
    Vec2 velocity(const PhysicsEntry& entry) const;
    bool resting(const PhysicsEntry& entry) const;
    void wake(PhysicsEntry& entry);
    // Wakes resting drops within the box, and what rests on them: what they rest on moved or
    // went.
    void wakeIn(b2AABB box);
    // Wakes only the resting drops within the box: a body moving among them.
    void wakeEach(b2AABB box);
    // A world fixture is going: its touches with drops end.
    void forget(b2Fixture* fixture);

    // One step: gravity, neighbours, shapes, touches, rest. Positions go back to the objects.
    void step(float dt);

    // Drops whose circle meets the circle, for the world's queries.
    template <class Fn>
    void eachIn(Vec2 center, float radius, Fn fn) const {
        for (const Drop& d : drops_) {
            const Vec2 o = d.p - center;
            const float r = d.r + radius;
            if (o.x * o.x + o.y * o.y <= r * r) fn(*d.entry, *d.slot);
        }
    }

    // fn(entry, velocity) for each drop that moved this step.
    template <class Fn>
    void eachAwake(Fn fn) const {
        for (const Drop& d : drops_)
            if (!d.resting) fn(*d.entry, d.v);
    }

    std::size_t size() const { return drops_.size(); }
    std::size_t awake() const { return drops_.size() - resting_; }
    std::size_t restingCount() const { return resting_; }

private:
    struct Drop {
        PhysicsEntry* entry = nullptr;
        PhysicsSlot* slot = nullptr;
        Vec2 p, v, prev, vIn, anchor;
        float r = 0.05f, invMass = 100, friction = 0.2f, gravityScale = 1, damping = 0;
        int restSteps = 0;
        bool rests = true, resting = false;
        // Woken after the step: struck by a fast drop, or what held it up moved away.
        enum class Wake { no, struck, unsupported } wake = Wake::no;
        // Touching drops (by entry) and world fixtures, solid or volume.
        std::vector<PhysicsEntry*> drops;
        std::vector<b2Fixture*> fixtures;
    };
    Drop& of(PhysicsEntry& entry);
    const Drop* find(const PhysicsEntry& entry) const;
    static bool within(const Drop& d, const b2AABB& box);
    void setResting(Drop& d, bool resting);
    void wakeCluster(PhysicsEntry& entry);
    void buildGrid();
    template <class Fn>
    void eachInCells(const Drop& d, Fn fn);
    void findNeighbours();
    template <class Fn>
    void eachNeighbour(std::uint32_t i, Fn fn) {
        for (std::uint32_t k = nbStart_[i]; k < nbStart_[i + 1]; ++k) fn(nb_[k]);
    }
    void gatherShapes();
    template <class Fn>
    void eachOverlap(bool backwards, float gap, Fn fn);
    void pushApart(bool backwards);
    void settle(float dt);
    // Out of the shapes near drop i; the last pass also grips and pushes back.
    void pushOut(std::size_t i, bool last, float dt);
    void shareVelocity();
    void updateTouches();
    void endTouches(Drop& d);
    void writeBack(Drop& d);

    b2World& world_;
    PhysicsContacts& contacts_;
    std::vector<Drop> drops_;
    std::size_t resting_ = 0;
    float rMax_ = 0;
    // The grid: drops sorted by hashed cell.
    float cell_ = 0.1f;
    std::uint32_t mask_ = 0;
    std::vector<std::uint32_t> start_, order_, cellOf_;
    struct Placed {
        Vec2 p;
        float r;
        std::uint32_t index;
    };
    std::vector<Placed> placed_;
    // Each awake drop's neighbours this step.
    std::vector<std::uint32_t> nbStart_, nb_;
    // Drops by height for the last pass.
    std::vector<std::size_t> rowStart_, rowFill_;
    std::vector<std::uint32_t> byHeight_;
    // Shapes near each awake drop, gathered once a step.
    std::vector<std::uint32_t> shapeStart_;
    std::vector<b2Fixture*> shapes_;
    // How many drops touch each world fixture, so one going away need not look at every drop.
    std::unordered_map<b2Fixture*, int> touchedBy_;
    float dt_ = 1.0f / 60;
    std::uint64_t steps_ = 0;
};

}  // namespace engine
