#pragma once

#include "engine/physics/PhysicsBody.h"

namespace engine {

// A body of the particle world.
class Rigidbody2D : public PhysicsBody {
public:
    PhysicsKind kind() const override { return PhysicsKind::TwoD; }
};

}  // namespace engine
