#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/math/Vec3.h"

namespace engine {

// The solid or trigger outline of an object in one of the two physics worlds.
// An object with colliders and no body of the same kind stands still in its
// world, following its transform when code moves it. Fields are read when the
// physics world next builds the shape; after a change at run time call
// shapeChanged() (the setters below do).
class Collider : public Component {
public:
    bool isTrigger = false;
    // From the object's origin, in its local units (z is ignored).
    Vec3 offset;
    float friction = 0.4f;
    float bounciness = 0;
    float density = 1;

    virtual PhysicsKind kind() const = 0;
    // The outline in the object's local x-y units, offset included, before scale.
    virtual void shapes(std::vector<PhysicsShape>& out) const = 0;

    void setTrigger(bool trigger);
    void setOffset(const Vec3& value);
    void setFriction(float value);
    void setBounciness(float value);
    void shapeChanged();

    void onBecameActive() override;
    void onBecameInactive() override;
};

}  // namespace engine
