/*
 * Appends one circle, placed at the offset without its z, to the caller's list; setRadius stores
 * the value before calling shapeChanged.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/Registry.h"

namespace engine {

void CircleCollider2D::setRadius(float value) {
    radius = value;
    shapeChanged();
}

void CircleCollider2D::shapes(std::vector<PhysicsShape>& out) const {
    out.push_back(PhysicsShape::circle({offset.x, offset.y}, radius));
}

PH_COMPONENT(CircleCollider2D) {
    t.inherit<Collider2D>();
    t.field("radius", &CircleCollider2D::radius);
}

}  // namespace engine
