/*
 * Offers read-only queries over one Box2D world. Colliders found are appended to the caller's
 * list, while a ray gives its nearest hit or nothing.
 */
#pragma once

#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;

// What lies where in one world: overlaps, rays and points, answered from Box2D's tree.
class PhysicsQueries {
public:
    explicit PhysicsQueries(const b2World& world) : world_(world) {}

    void overlapCircle(Vec2 center, float radius, std::uint32_t layerMask, bool includeTriggers,
                       std::vector<Collider*>& out) const;
    std::optional<RaycastHit> raycast(Vec2 origin, Vec2 direction, float maxDistance,
                                      std::uint32_t layerMask, bool includeTriggers) const;
    void pick(Vec2 point, std::vector<Collider*>& out) const;
    std::size_t bodyCount() const;
    std::size_t awakeBodyCount() const;

private:
    // Held by reference, not owned: the world must outlive this object. PhysicsWorld passes its
    // own world_.
    const b2World& world_;
};

}  // namespace engine
