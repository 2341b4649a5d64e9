/*
 * Appends one capsule whose size is passed on unadjusted and whose direction becomes the vertical
 * flag.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include "engine/core/Registry.h"

namespace engine {

void CapsuleCollider2D::setSize(const Vec2& value) {
    // shapeChanged passes on the collider itself, not the value, so the size must be stored first.
    size = value;
    shapeChanged();
}

void CapsuleCollider2D::shapes(std::vector<PhysicsShape>& out) const {
    PhysicsShape s;
    s.type = PhysicsShape::Type::Capsule;
    s.center = {offset.x, offset.y};
    s.size = size;
    s.vertical = direction == CapsuleDirection2D::Vertical;
    out.push_back(std::move(s));
}

PH_COMPONENT(CapsuleCollider2D) {
    t.inherit<Collider2D>();
    t.field("size", &CapsuleCollider2D::size);
    t.field("direction", &CapsuleCollider2D::direction);
}

}  // namespace engine
