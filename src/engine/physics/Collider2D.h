#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A collider of the particle world (water, lava, fire, coins, stones).
class Collider2D : public Collider {
public:
    PhysicsKind kind() const override { return PhysicsKind::TwoD; }
};

}  // namespace engine
