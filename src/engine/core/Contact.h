#pragma once

#include "engine/math/Vec3.h"

namespace engine {

class Component;
class Object;

// What a contact hook is told about the other side of a touch.
struct Contact {
    Object* other = nullptr;
    Component* otherCollider = nullptr;
    Component* ownCollider = nullptr;
    Vec3 point;
    Vec3 normal;
    Vec3 relativeVelocity;
};

}  // namespace engine
