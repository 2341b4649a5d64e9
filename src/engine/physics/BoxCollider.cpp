/*
 * Describes the collider as one x-y box placed at its offset, leaving out size.z; setSize stores
 * first, then calls shapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Registry.h"

namespace engine {

void BoxCollider::setSize(const Vec3& value) {
    size = value;
    shapeChanged();
}

void BoxCollider::shapes(std::vector<PhysicsShape>& out) const {
    out.push_back(PhysicsShape::box({offset.x, offset.y}, {size.x, size.y}));
}

PH_COMPONENT(BoxCollider) {
    t.inherit<Collider3D>();
    t.field("size", &BoxCollider::size);
}

}  // namespace engine
