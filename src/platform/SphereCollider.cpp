/*
 * Feeds a round collider to the physics as a circle, and reports radius changes made through its
 * setter.
 */
#include "platform/SphereCollider.h"

#include "platform/Registry.h"

namespace engine {

void SphereCollider::setRadius(float value) {
    radius = value;
    shapeChanged();
}

void SphereCollider::shapes(std::vector<PhysicsShape>& out) const {
    PhysicsShape s;
    s.type = PhysicsShape::Type::Circle;
    // Only x and y of the offset reach the shape.
    s.center = {offset.x, offset.y};
    s.radius = radius;
    out.push_back(std::move(s));
}

PH_COMPONENT(SphereCollider) {
    t.inherit<Collider3D>();
    t.field("radius", &SphereCollider::radius);
}

}  // namespace engine
