#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A collider of the scene world (characters, props, floors, volumes).
class Collider3D : public Collider {
public:
    PhysicsKind kind() const override { return PhysicsKind::ThreeD; }
};

}  // namespace engine
