#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

class b2World;

namespace engine {

class Collider;
class Engine;
class Object;
class PhysicsBody;
class PhysicsWorld;

struct RaycastHit {
    Collider* collider = nullptr;
    Object* object = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

// The two physics worlds of an engine, stepped at the engine's fixed rate.
// Both lie in the x-y plane with gravity down -y; z only orders drawing.
// Contact hooks reach every active component of both objects after each step,
// never from inside the solver: one entered per touching pair of colliders and
// one exited when they part (also when one of them is switched off). In a
// hook's Contact the normal points from this collider towards the other and
// the relative velocity is the other's minus this one's.
//
// Create one beside the engine; components find it through of():
//   Engine engine(data);  Physics physics(engine);
class Physics : public EngineSystem {
public:
    explicit Physics(Engine& engine);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    static Physics* of(const Engine& engine);

    // Bodies marked asDrop are simulated together by the drop solver; off, each is a Box2D
    // body as any other. On for the game; benchmarks turn it off to compare.
    static inline bool dropSolver = true;

    Engine& engine() const { return engine_; }

    void fixedStep(float dt) override;

    void setGravity(PhysicsKind kind, Vec2 gravity);
    Vec2 gravity(PhysicsKind kind) const;

    // Colliders of the scene world whose outline overlaps a circle of this
    // radius about center (in x-y), on a layer whose bit is set in layerMask.
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, std::uint32_t layerMask = ~0u,
                                         bool includeTriggers = true);
    std::vector<Collider*> overlapCircle(PhysicsKind kind, Vec2 center, float radius,
                                         std::uint32_t layerMask = ~0u,
                                         bool includeTriggers = true);
    // The nearest collider along the ray within maxDistance; triggers are
    // skipped unless asked for.
    std::optional<RaycastHit> raycast(PhysicsKind kind, Vec3 origin, Vec3 direction,
                                      float maxDistance, std::uint32_t layerMask = ~0u,
                                      bool includeTriggers = false);
    // Colliders of both worlds under a point, topmost first: higher sorting
    // order of the object's drawing first, then nearer (smaller z).
    std::vector<Collider*> pickAt(Vec3 world);

    // Builds what changed since the last step now (queries do this themselves).
    void sync();

    std::size_t bodyCount(PhysicsKind kind) const;
    std::size_t awakeBodyCount(PhysicsKind kind) const;
    // For benchmarks and diagnostics only.
    b2World& rawWorld(PhysicsKind kind);

    // From components.
    void attach(Collider& collider);
    void detach(Collider& collider);
    void colliderChanged(Collider& collider);
    void attach(PhysicsBody& body);
    void detach(PhysicsBody& body);
    void bodyChanged(PhysicsBody& body);
    void thaw(PhysicsBody& body);
    // Bodies of the kind held still at rest (PhysicsBody::freezeAtRest).
    std::size_t frozenBodyCount(PhysicsKind kind) const;

private:
    PhysicsWorld& world(PhysicsKind kind) const;

    Engine& engine_;
    std::unique_ptr<PhysicsWorld> flat_;
    std::unique_ptr<PhysicsWorld> scene_;
};

}  // namespace engine
