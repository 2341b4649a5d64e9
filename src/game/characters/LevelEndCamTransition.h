#pragma once

#include "engine/draw/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vec3.h"

// A marker camera in a level template: once activated it glides the main
// camera (and the fluid effect camera with it) to its own framing.
class LevelEndCamTransition : public engine::Component {
public:
    engine::Ref<engine::Camera> FireWaterCam;
    float orthographicCamOffset = 0;
    float speed = 1;

    // Closer than this in size and position, the glide snaps onto its target.
    static constexpr float kSnapDistance = 0.1f;

    void onFirstFrame() override;

private:
    engine::Routine Transition();
    // One frame of the glide towards the target, for the given camera.
    void Step(engine::Camera& camera, float deltaTime) const;
    void Snap(engine::Camera& camera) const;

    engine::Ref<engine::Camera> cam;
    float targetOrthographicSize = 1;
    engine::Vec3 targetPos;
};
