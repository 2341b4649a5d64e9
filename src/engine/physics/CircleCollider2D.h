/*
 * A circle collider for the TwoD world, one unit across by default.
 */
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    void setRadius(float value);
    void shapes(std::vector<PhysicsShape>& out) const override;
};

}  // namespace engine
