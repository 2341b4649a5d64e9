#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/math/Vec2.h"

namespace engine {

// A surface drawn as a line through points: floors, walls, containers. The
// solid reaches `thickness` world units to the right of the direction the
// points run in (below a floor drawn left to right, outside a cup drawn from
// its top left down, across and up), so particles cannot pass through it.
class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};
    float thickness = 0.5f;
    bool loop = false;

    void setPoints(std::vector<Vec2> value);
    void shapes(std::vector<PhysicsShape>& out) const override;
};

}  // namespace engine
