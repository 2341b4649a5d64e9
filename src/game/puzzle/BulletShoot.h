#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsBody.h"

// A toy gun's bullet: pushed ever faster towards the left of the world.
class BulletShoot : public engine::Component {
public:
    engine::Ref<engine::PhysicsBody> rigidbody;
    float BulletSpeed = 2;

    void onFirstFrame() override;
    void onFrame() override;
};
