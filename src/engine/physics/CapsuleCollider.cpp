/*
 * Turns radius, height and axis into one x-y outline, a circle along Z and otherwise a capsule
 * along X or Y. The setters store their value, then call shapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Registry.h"

namespace engine {

void CapsuleCollider::setRadius(float value) {
    radius = value;
    shapeChanged();
}

void CapsuleCollider::setHeight(float value) {
    height = value;
    shapeChanged();
}

void CapsuleCollider::shapes(std::vector<PhysicsShape>& out) const {
    PhysicsShape s;
    s.center = {offset.x, offset.y};
    if (direction == CapsuleAxis::Z) {
        s.type = PhysicsShape::Type::Circle;
        s.radius = radius;
    } else {
        s.type = PhysicsShape::Type::Capsule;
        s.vertical = direction == CapsuleAxis::Y;
        // The length never drops below the two round ends: radius 0.5 with height 0.6 gives 1,
        // height 2 stays 2.
        float length = height > 2 * radius ? height : 2 * radius;
        s.size = s.vertical ? Vec2{2 * radius, length} : Vec2{length, 2 * radius};
    }
    out.push_back(std::move(s));
}

PH_COMPONENT(CapsuleCollider) {
    t.inherit<Collider3D>();
    t.field("radius", &CapsuleCollider::radius);
    t.field("height", &CapsuleCollider::height);
    t.field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
