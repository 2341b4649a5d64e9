#pragma once

#include <vector>

#include "game/characters/AnimState.h"
#include "game/core/Characters.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/draw/Drawable.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/AuthoringCheck.h"

class WayPoint;

// Walks a permanent character straight to a WayPoint, turns it to a facing
// yaw, probes for the ground under it and writes its "State" animator parameter.
// Waypoints drive it; it does nothing on its own.
class CharacterControl : public engine::Component {
public:
    Characters playerType = Characters::TEACHER;
    AnimState currentAnimState = AnimState::idle;
    // Captured when a walk starts, put back after a fall.
    AnimState oldAnimState = AnimState::idle;
    engine::Ref<engine::PhysicsBody> _rigidbody;
    engine::Ref<engine::Animator> _animator;
    float MoveSpeed = 0;
    // Interpolation factor per frame is frame time times this.
    float RotationSpeed = 0;
    // Radius of the ground probe.
    float groundDistance = 0;
    bool isCharacterGrounded = false;
    std::vector<engine::Ref<engine::Drawable>> skinMeshes;
    // Bit n set: layer n counts as ground.
    int GroundLayer = 0;
    engine::Ref<WayPoint> destinationPoint;
    float step = 0;
    // Target yaw in degrees of the turn in progress.
    float rotationValue = 0;

    // The caller sets destinationPoint first.
    void moveThePlayer();
    void PlayerRotation(int i);
    // -1 leaves the animator as it is.
    void setAnimatorStates(int i);

    bool isTurning() const;

    void checkAuthoring(engine::AuthoringCheck& check) const override;
    void onCreated() override;
    void onFrame() override;

private:
    void HandleIsGrounded();
    engine::Routine MovePlayer();
    engine::Routine RotatePlayer();

    engine::RoutineHandle turning_;
};
