/*
 * Describes the sphere to physics as a flat circle and reports a new radius through shapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Registry.h"

namespace engine {

void SphereCollider::setRadius(float value) {
    radius = value;
    shapeChanged();
}

void SphereCollider::shapes(std::vector<PhysicsShape>& out) const {
    // Only the offset's x and y count.
    out.push_back(PhysicsShape::circle({offset.x, offset.y}, radius));
}

PH_COMPONENT(SphereCollider) {
    t.inherit<Collider3D>();
    t.field("radius", &SphereCollider::radius);
}

}  // namespace engine
