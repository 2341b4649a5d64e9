#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/math/Vec2.h"

namespace engine {

// Any simple outline, convex or not.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    void setPoints(std::vector<Vec2> value);
    void shapes(std::vector<PhysicsShape>& out) const override;
};

}  // namespace engine
