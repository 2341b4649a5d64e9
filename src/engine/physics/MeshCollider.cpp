/*
 * Appends one polygon made of the points in their given order, each shifted by the offset's x and
 * y; setPoints replaces the whole outline and then calls shapeChanged.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Registry.h"

namespace engine {

void MeshCollider::setPoints(std::vector<Vec2> value) {
    points = std::move(value);
    shapeChanged();
}

void MeshCollider::shapes(std::vector<PhysicsShape>& out) const {
    PhysicsShape s;
    s.type = PhysicsShape::Type::Polygon;
    for (const Vec2& p : points) s.points.push_back({p.x + offset.x, p.y + offset.y});
    out.push_back(std::move(s));
}

PH_COMPONENT(MeshCollider) {
    t.inherit<Collider3D>();
    t.field("points", &MeshCollider::points);
}

}  // namespace engine
