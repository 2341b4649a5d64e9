#pragma once

#include "engine/physics/PhysicsBody.h"

namespace engine {

// A body of the scene world.
class Rigidbody3D : public PhysicsBody {
public:
    PhysicsKind kind() const override { return PhysicsKind::ThreeD; }
};

}  // namespace engine
