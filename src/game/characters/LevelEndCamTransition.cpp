/*
 * Reads a target framing from the camera on its own object, then glides the main camera to it in a
 * coroutine that takes one step per frame. The target is computed once, before the loop, and later
 * changes to the marker camera have no effect. The effect camera follows the same target, but the
 * main camera alone decides when the glide ends. An interstitial is also requested on the first
 * frame.
 */
#include "game/characters/LevelEndCamTransition.h"

#include <cmath>
#include <cstdint>

#include "game/ads/AdmobAdManager.h"
#include "game/level/References.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

PH_COMPONENT(LevelEndCamTransition) {
    t.field("FireWaterCam", &LevelEndCamTransition::FireWaterCam);
    t.field("orthographicCamOffset", &LevelEndCamTransition::orthographicCamOffset);
    t.field("speed", &LevelEndCamTransition::speed);
}

namespace {

float moveTowards(float current, float target, float maxDelta) {
    // Returns the target itself when it is within reach: from 5 towards 5.3 with a maxDelta of 0.5
    // gives 5.3, not 5.5.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

engine::Vec3 moveTowards(const engine::Vec3& current, const engine::Vec3& target, float maxDelta) {
    const engine::Vec3 toTarget = target - current;
    const float distance = toTarget.length();
    // A zero distance returns early, so the division below has a nonzero length.
    if (distance <= maxDelta || distance == 0) return target;
    return current + toTarget / distance * maxDelta;
}

engine::Camera* mainCamera() {
    return References::Instance ? References::Instance->mainCamera.get() : nullptr;
}

}  // namespace

void LevelEndCamTransition::onFirstFrame() {
    if (AdmobAdManager::Instance) AdmobAdManager::Instance->LoadInterstitial();
    cam = object().getComponent<engine::Camera>();
    // Transition gives up if cam is empty, so the lookup has to come first.
    startRoutine(Transition());
}

void LevelEndCamTransition::Step(engine::Camera& camera, float deltaTime) const {
    camera.orthographicSize =
        moveTowards(camera.orthographicSize, targetOrthographicSize, deltaTime * speed);
    engine::Transform& t = camera.transform();
    // Position moves at twice the rate of the size. At speed 1, a size difference of 3 takes about
    // 3 seconds and a distance of 10 about 5.
    t.setPosition(moveTowards(t.position(), targetPos, deltaTime * speed * 2));
}

void LevelEndCamTransition::Snap(engine::Camera& camera) const {
    camera.orthographicSize = targetOrthographicSize;
    camera.transform().setPosition(targetPos);
}

engine::Routine LevelEndCamTransition::Transition() {
    if (!cam) co_return;
    targetOrthographicSize = cam->orthographicSize + orthographicCamOffset;
    targetPos = cam->transform().position();
    std::uint64_t lastStep = 0;
    // The main camera is looked up on each pass, so the glide ends quietly if it is gone.
    while (engine::Camera* main = mainCamera()) {
        // Started during a frame, the first end-of-frame comes in that same frame: one step
        // a frame keeps the glide's pace.
        const std::uint64_t frame = engine().time().frameCount();
        // A second pass within one frame only waits, without moving anything.
        if (frame == lastStep) {
            co_await engine::EndOfFrame{};
            continue;
        }
        lastStep = frame;
        // Both size and position must be close; whichever arrives first holds its target while the
        // other catches up.
        const bool framed =
            std::fabs(main->orthographicSize - targetOrthographicSize) <= kSnapDistance &&
            engine::Vec3::distance(main->transform().position(), targetPos) <= kSnapDistance;
        if (framed) {
            Snap(*main);
            // The effect camera jumps to the target here even if it started elsewhere and is still
            // on its way.
            if (FireWaterCam) Snap(*FireWaterCam);
            co_return;
        }
        const float dt = engine().time().deltaTime();
        Step(*main, dt);
        if (FireWaterCam) Step(*FireWaterCam, dt);
        co_await engine::EndOfFrame{};
    }
}
