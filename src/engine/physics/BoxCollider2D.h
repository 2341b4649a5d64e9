/*
 * A box collider for the TwoD world, one unit on each side by default.
 */
#pragma once

#include "engine/physics/Collider2D.h"
#include "engine/math/Vec2.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};

    void setSize(const Vec2& value);
    void shapes(std::vector<PhysicsShape>& out) const override;
};

}  // namespace engine
