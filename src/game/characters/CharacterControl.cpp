/*
 * Walks a character to a waypoint, turns it to a heading and sets its animation. Each frame a
 * sphere probe refreshes isCharacterGrounded, which MovePlayer reads to choose between stepping
 * and falling. Walking and turning are separate routines, so they can go on together, and a new
 * turn replaces the one before it. Animation changes pass through setAnimatorStates, which writes
 * the "State" parameter and remembers the state it sent.
 */
#include "game/characters/CharacterControl.h"

#include <algorithm>
#include <cstdint>

#include "game/characters/WayPoint.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/core/Registry.h"
#include "game/core/AuthoringRules.h"

using namespace engine;

PH_COMPONENT(CharacterControl) {
    t.field("playerType", &CharacterControl::playerType);
    t.field("currentAnimState", &CharacterControl::currentAnimState);
    t.field("MoveSpeed", &CharacterControl::MoveSpeed);
    t.field("RotationSpeed", &CharacterControl::RotationSpeed);
    t.field("groundDistance", &CharacterControl::groundDistance);
    t.field("skinMeshes", &CharacterControl::skinMeshes);
    t.field("GroundLayer", &CharacterControl::GroundLayer);
    t.op("moveThePlayer", &CharacterControl::moveThePlayer);
    t.op("PlayerRotation", &CharacterControl::PlayerRotation);
    t.op("setAnimatorStates", &CharacterControl::setAnimatorStates);
}

namespace {

// Component-wise blend along the shorter way round, renormalised.
Quat blend(const Quat& from, Quat to, float t) {
    // A quaternion and its negative are the same rotation. A negative dot means the blend would go
    // the long way, 350 degrees instead of 10, so the target is flipped.
    if (from.dot(to) < 0) to = {-to.x, -to.y, -to.z, -to.w};
    // A straight blend shortens the quaternion: halfway between headings 90 degrees apart its
    // length is about 0.92, hence the normalising.
    return Quat{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                from.z + (to.z - from.z) * t, from.w + (to.w - from.w) * t}
        .normalized();
}

Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxStep) {
    Vec3 d = to - from;
    float distance = d.length();
    // Landing on the goal avoids overshooting: with 0.05 left and a step of 0.1 the result is the
    // goal itself. The zero test matters for a negative step, where the division below would be by
    // zero.
    if (distance <= maxStep || distance == 0) return to;
    return from + d / distance * maxStep;
}

// Close enough to call a turn done.
constexpr float kFacingTolerance = 0.5f;
// A walk ends within this distance without snapping, so the character may stop slightly short of
// the waypoint.
constexpr float kArrivalDistance = 0.2f;

}  // namespace

void CharacterControl::onCreated() {
    _animator = object().getComponent<Animator>();
    _rigidbody = object().getComponent<PhysicsBody>();
}

void CharacterControl::onFrame() {
    HandleIsGrounded();
}

void CharacterControl::HandleIsGrounded() {
    Physics* physics = Physics::of(engine());
    // GroundLayer is a bit mask of layers, and one overlap is enough. Without physics the
    // character counts as airborne, so MovePlayer shows the fall and does not step.
    isCharacterGrounded = physics && !physics
                                          ->overlapSphere(transform().position(), groundDistance,
                                                          static_cast<std::uint32_t>(GroundLayer))
                                          .empty();
}

void CharacterControl::moveThePlayer() {
    if (!isActiveAndEnabled()) return;
    startRoutine(MovePlayer());
}

void CharacterControl::PlayerRotation(int i) {
    // RotatePlayer reads this member on each pass. It is stored even if the character is inactive,
    // but then no turn starts.
    rotationValue = static_cast<float>(i);
    if (!object().activeSelf() || !isActiveAndEnabled()) return;
    // A new facing wins over one still being reached.
    stopRoutine(turning_);
    turning_ = startRoutine(RotatePlayer());
}

bool CharacterControl::isTurning() const {
    return turning_ && engine().routines().isRunning(turning_);
}

void CharacterControl::setAnimatorStates(int i) {
    if (i == static_cast<int>(AnimState::NoAnimation)) return;
    // Animators added after this component are found on first use.
    if (!_animator) _animator = object().getComponent<Animator>();
    Animator* animator = _animator.get();
    // Returns before currentAnimState changes, so a state that was not sent is not recorded.
    if (!animator || !animator->object().activeInHierarchy()) return;
    currentAnimState = static_cast<AnimState>(i);
    animator->SetInteger("State", i);
}

Routine CharacterControl::MovePlayer() {
    // Kept because a fall overwrites currentAnimState. Starting from walk, 1, a fall makes it 3;
    // the landing pass sends 3 once more and restores 1, which the next pass sends.
    oldAnimState = currentAnimState;
    for (;;) {
        // Read again on each pass, so a destination that is replaced or cleared midway takes
        // effect.
        WayPoint* target = destinationPoint.get();
        if (!target) co_return;
        const Vec3 goal = target->transform().position();
        if (Vec3::distance(transform().position(), goal) <= kArrivalDistance || target->isReached)
            co_return;
        if (isCharacterGrounded) {
            setAnimatorStates(static_cast<int>(currentAnimState));
            // Scaled by frame time to keep the speed even: 2 units a second over 0.02 seconds
            // gives a step of 0.04.
            step = MoveSpeed * engine().time().deltaTime();
            transform().setPosition(moveTowards(transform().position(), goal, step));
            // After a fall "State" still shows fall for this pass; the walk shows from the next.
            if (currentAnimState != oldAnimState) currentAnimState = oldAnimState;
        } else {
            setAnimatorStates(static_cast<int>(AnimState::fall));
        }
        co_await EndOfFrame{};
    }
}

Routine CharacterControl::RotatePlayer() {
    for (;;) {
        const Quat q = transform().rotation();
        // Pitch and roll come from the quaternion's x and z read as degrees; both are 0 for a
        // character that only turns about the vertical, which all of ours do.
        const Quat target = Quat::euler(q.x, rotationValue, q.z);
        // The share of the remaining turn made in this pass. The cap stops a long frame from
        // overshooting: 0.5 seconds at speed 5 would give 2.5.
        const float factor = std::min(1.0f, engine().time().deltaTime() * RotationSpeed);
        const Quat next = blend(q, target, factor);
        // Each pass covers only a share of what is left, so the turn would creep towards its
        // target. Once close enough, it takes the exact heading and ends.
        if (Quat::angle(next, target) <= kFacingTolerance) {
            transform().setRotation(target);
            co_return;
        }
        transform().setRotation(next);
        co_await NextFrame{};
    }
}

void CharacterControl::checkAuthoring(engine::AuthoringCheck& check) const {
    const int layer = object().layer();
    // Layer 3 is bit 8 in the mask. The probe is centred on the character, so its own layer in the
    // mask could make it seem grounded in mid-air.
    if (GroundLayer & (1 << layer))
        check.error("the character's layer " + std::to_string(layer) +
                        " is one of its ground layers: it would stand on itself",
                    "GroundLayer");
    else if (layer != AuthoringRules::kCharactersLayer)
        check.warning("characters live on layer " + std::to_string(AuthoringRules::kCharactersLayer) +
                      ", which the volumes and the other characters' ground probes expect; this "
                      "one is on " + std::to_string(layer));
}
