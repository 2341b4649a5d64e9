#pragma once

#include <vector>

#include "platform/Collider2D.h"
#include "platform/Vec2.h"

namespace engine {

// Any simple outline, convex or not.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    void setPoints(std::vector<Vec2> value);
    void shapes(std::vector<PhysicsShape>& out) const override;
};

}  // namespace engine
