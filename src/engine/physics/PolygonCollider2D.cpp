/*
 * Hands the outline to physics as one polygon and reports replaced points through shapeChanged.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/Registry.h"

namespace engine {

void PolygonCollider2D::setPoints(std::vector<Vec2> value) {
    points = std::move(value);
    shapeChanged();
}

void PolygonCollider2D::shapes(std::vector<PhysicsShape>& out) const {
    PhysicsShape s;
    s.type = PhysicsShape::Type::Polygon;
    // Points stay relative to the offset: with offset (1, 0), corner (-0.5, -0.5) goes out as
    // (0.5, -0.5).
    for (const Vec2& p : points) s.points.push_back({p.x + offset.x, p.y + offset.y});
    out.push_back(std::move(s));
}

PH_COMPONENT(PolygonCollider2D) {
    t.inherit<Collider2D>();
    t.field("points", &PolygonCollider2D::points);
}

}  // namespace engine
