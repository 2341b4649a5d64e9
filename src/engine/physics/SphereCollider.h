/*
 * A sphere collider whose setRadius also calls shapeChanged, which a direct write to radius skips.
 */
#pragma once

#include "engine/physics/Collider3D.h"

namespace engine {

class SphereCollider : public Collider3D {
public:
    float radius = 0.5f;

    void setRadius(float value);
    void shapes(std::vector<PhysicsShape>& out) const override;
};

}  // namespace engine
