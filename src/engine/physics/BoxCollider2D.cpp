/*
 * Appends one box, placed at the offset without its z, to the caller's list; setSize stores the
 * new size before calling shapeChanged.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/Registry.h"

namespace engine {

void BoxCollider2D::setSize(const Vec2& value) {
    size = value;
    shapeChanged();
}

void BoxCollider2D::shapes(std::vector<PhysicsShape>& out) const {
    out.push_back(PhysicsShape::box({offset.x, offset.y}, {size.x, size.y}));
}

PH_COMPONENT(BoxCollider2D) {
    t.inherit<Collider2D>();
    t.field("size", &BoxCollider2D::size);
}

}  // namespace engine
