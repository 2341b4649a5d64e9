/*
 * Gives physics one circle centred on offset, using the radius as it stands. setRadius also
 * reports the change through shapeChanged, which writing the field alone does not do.
 */
#include "platform/CircleCollider2D.h"

#include "platform/Registry.h"

namespace engine {

void CircleCollider2D::setRadius(float value) {
    radius = value;
    shapeChanged();
}

void CircleCollider2D::shapes(std::vector<PhysicsShape>& out) const {
    PhysicsShape s;
    s.type = PhysicsShape::Type::Circle;
    s.center = {offset.x, offset.y};
    s.radius = radius;
    out.push_back(std::move(s));
}

PH_COMPONENT(CircleCollider2D) {
    t.inherit<Collider2D>();
    t.field("radius", &CircleCollider2D::radius);
}

}  // namespace engine
