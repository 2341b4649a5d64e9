#pragma once

#include <vector>

#include "engine/physics/Collider3D.h"
#include "engine/math/Vec2.h"

namespace engine {

// An outline in the scene world for props that are not boxes or round; any
// simple outline, convex or not.
class MeshCollider : public Collider3D {
public:
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    void setPoints(std::vector<Vec2> value);
    void shapes(std::vector<PhysicsShape>& out) const override;
};

}  // namespace engine
