#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class Collider;
class Object;
class PhysicsBody;
struct PhysicsEntry;

// What a physics world keeps of a scene object: its Box2D body and one slot per collider
// (fixtures carry their slot, bodies their entry, as Box2D user data).
struct PhysicsSlot {
    Ref<Collider> collider;
    Collider* raw = nullptr;
    std::uint64_t id = 0;
    PhysicsEntry* entry = nullptr;
    std::vector<b2Fixture*> fixtures;
    bool built = false;
};
// Where an object lies in the plane: the angle about z and whether it is
// seen from behind (turned half round about y), which mirrors its shapes.
struct PhysicsFrame {
    float angle = 0;
    Vec2 scale{1, 1};
};
struct PhysicsEntry {
    Ref<Object> object;
    const Object* key = nullptr;
    b2Body* body = nullptr;
    Ref<PhysicsBody> rigidbody;
    PhysicsBody* rigidRaw = nullptr;
    std::vector<std::unique_ptr<PhysicsSlot>> slots;
    std::vector<std::unique_ptr<PhysicsSlot>> removed;
    bool dirty = false;
    bool retired = false;
    // The pose the body and the transform last agreed on.
    Vec2 position;
    float angle = 0;      // of the transform, wrapped
    float bodyAngle = 0;  // of the body, unwrapped
    float z = 0;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    PhysicsFrame frame;
    Vec2 builtScale{1, 1};
    // A kinematic body that code moved is steered there over the step.
    bool steered = false;
    Vec2 target;
    float targetAngle = 0;
    b2Vec2 keptVelocity{0, 0};
    float keptAngular = 0;
    // Resting bodies are made static while they rest (freezeAtRest).
    bool frozen = false;
    int restSteps = 0;
    // Pairs of this body in held_, so a thaw need not look through them all.
    std::vector<std::pair<b2Fixture*, b2Fixture*>> held;
    // A drop (PhysicsBody::asDrop) has no Box2D body: its place in the world's DropSolver.
    int drop = -1;
    // What the world last wrote to a drop's object, to notice code moving it or setting its
    // velocity.
    Vec3 local;
    Vec3 dropVelocity;
};

// The slot and collider behind a fixture, or null.
inline PhysicsSlot* slotOf(const b2Fixture* f) {
    return f ? reinterpret_cast<PhysicsSlot*>(const_cast<b2Fixture*>(f)->GetUserData().pointer)
             : nullptr;
}
inline PhysicsEntry* entryOf(const b2Body* body) {
    return body ? reinterpret_cast<PhysicsEntry*>(const_cast<b2Body*>(body)->GetUserData().pointer)
                : nullptr;
}

// Calls fn(fixture) for each fixture whose box meets `box`, until it returns false.
template <class Fn>
void eachFixtureIn(const b2World& world, const b2AABB& box, Fn fn) {
    struct Query : b2QueryCallback {
        Fn* fn;
        bool ReportFixture(b2Fixture* f) override { return (*fn)(f); }
    } q;
    q.fn = &fn;
    world.QueryAABB(&q, box);
}

}  // namespace engine
