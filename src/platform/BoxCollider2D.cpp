/*
 * Gives physics a box as a four-point polygon centred on offset, and reports a size set through
 * setSize by calling shapeChanged.
 */
#include "platform/BoxCollider2D.h"

#include "platform/Registry.h"

namespace engine {

void BoxCollider2D::setSize(const Vec2& value) {
    size = value;
    shapeChanged();
}

void BoxCollider2D::shapes(std::vector<PhysicsShape>& out) const {
    PhysicsShape s;
    s.type = PhysicsShape::Type::Polygon;
    // Half sizes reach out from the centre: size 2 by 4 at offset (1, 0) gives corners from (0,
    // -2) to (2, 2).
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    s.points = {{offset.x - hx, offset.y - hy},
                {offset.x + hx, offset.y - hy},
                {offset.x + hx, offset.y + hy},
                {offset.x - hx, offset.y + hy}};
    out.push_back(std::move(s));
}

PH_COMPONENT(BoxCollider2D) {
    t.inherit<Collider2D>();
    t.field("size", &BoxCollider2D::size);
}

}  // namespace engine
