/*
 * Appends one chain built from the points, with thickness and loop passed along; setPoints
 * replaces the whole list and then calls shapeChanged.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/Registry.h"

namespace engine {

void EdgeCollider2D::setPoints(std::vector<Vec2> value) {
    points = std::move(value);
    shapeChanged();
}

void EdgeCollider2D::shapes(std::vector<PhysicsShape>& out) const {
    PhysicsShape s;
    s.type = PhysicsShape::Type::Chain;
    // Point (0.5, 0) with offset (1, 2) becomes (1.5, 2).
    for (const Vec2& p : points) s.points.push_back({p.x + offset.x, p.y + offset.y});
    s.thickness = thickness;
    s.loop = loop;
    out.push_back(std::move(s));
}

PH_COMPONENT(EdgeCollider2D) {
    t.inherit<Collider2D>();
    t.field("points", &EdgeCollider2D::points);
    t.field("thickness", &EdgeCollider2D::thickness);
    t.field("loop", &EdgeCollider2D::loop);
}

}  // namespace engine
