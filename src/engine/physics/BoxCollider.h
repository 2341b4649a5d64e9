#pragma once

#include "engine/physics/Collider3D.h"
#include "engine/math/Vec3.h"

namespace engine {

// A box in the scene world; its depth (z) only matters to drawing.
class BoxCollider : public Collider3D {
public:
    Vec3 size{1, 1, 1};

    void setSize(const Vec3& value);
    void shapes(std::vector<PhysicsShape>& out) const override;
};

}  // namespace engine
