/*
 * Gives physics a four-point polygon in x and y, centred on offset; size.z has no effect on it.
 * Calling setSize also reports the change through shapeChanged.
 */
#include "platform/BoxCollider.h"

#include "platform/Registry.h"

namespace engine {

void BoxCollider::setSize(const Vec3& value) {
    size = value;
    shapeChanged();
}

void BoxCollider::shapes(std::vector<PhysicsShape>& out) const {
    PhysicsShape s;
    s.type = PhysicsShape::Type::Polygon;
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    // With positive sizes the corners run counter-clockwise from the lower left, y pointing up.
    s.points = {{offset.x - hx, offset.y - hy},
                {offset.x + hx, offset.y - hy},
                {offset.x + hx, offset.y + hy},
                {offset.x - hx, offset.y + hy}};
    out.push_back(std::move(s));
}

PH_COMPONENT(BoxCollider) {
    t.inherit<Collider3D>();
    t.field("size", &BoxCollider::size);
}

}  // namespace engine
