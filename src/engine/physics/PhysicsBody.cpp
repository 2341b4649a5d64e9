/*
 * Holds a body's settings and velocity in the component and passes them on to the Box2D body while
 * there is one. Gravity scale, damping and fixed rotation go straight to that body; changes of
 * type, mass, freezing or drop mode go through changed(), which hands them to the engine's
 * Physics. Velocities are also stored here, so a value set before the body is built is not lost.
 * Anything that should set a frozen body moving thaws it first.
 */
#include "engine/physics/PhysicsBody.h"

#include <box2d/box2d.h>

#include <numbers>

#include "engine/physics/Physics.h"
#include "engine/core/Registry.h"

namespace engine {
namespace {
// Radians in a degree: multiplied on the way into Box2D, divided on the way out, so pi radians per
// second reads as 180.
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
}

void PhysicsBody::changed() {
    if (Physics* p = Physics::of(engine())) p->bodyChanged(*this);
}

void PhysicsBody::setBodyType(BodyType type) {
    bodyType = type;
    changed();
}

void PhysicsBody::setKinematic(bool kinematic) {
    // Without this return, repeating the call on a kinematic body would wipe the velocity it was
    // given to move by.
    if (kinematic == isKinematic) return;
    isKinematic = kinematic;
    if (kinematic) {
        setVelocity({});
        setAngularVelocity(0);
    }
    changed();
}

void PhysicsBody::setGravityScale(float scale) {
    gravityScale = scale;
    if (body_) body_->SetGravityScale(scale);
}

void PhysicsBody::setFreezeAtRest(bool freeze) {
    freezeAtRest = freeze;
    changed();
}

void PhysicsBody::setAsDrop(bool drop) {
    asDrop = drop;
    changed();
}

void PhysicsBody::setMass(float value) {
    mass = value;
    changed();
}

void PhysicsBody::setFreezeRotation(bool freeze) {
    freezeRotation = freeze;
    if (body_) body_->SetFixedRotation(freeze);
}

void PhysicsBody::setDamping(float linear, float angular) {
    linearDamping = linear;
    angularDamping = angular;
    if (body_) {
        body_->SetLinearDamping(linear);
        body_->SetAngularDamping(angular);
    }
}

Vec3 PhysicsBody::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y, 0};
}

bool PhysicsBody::isFrozen() const {
    // No flag is needed here: a body that is static in Box2D while its settings say Dynamic or
    // Kinematic can only be a frozen one.
    return body_ && body_->GetType() == b2_staticBody && effectiveType() != BodyType::Static;
}

void PhysicsBody::thawIfFrozen() {
    if (isFrozen())
        if (Physics* p = Physics::of(engine())) p->thaw(*this);
}

void PhysicsBody::setVelocity(const Vec3& v) {
    // The thaw comes first because Box2D ignores velocities set on a static body. A zero velocity
    // asks for no motion, so it leaves a frozen body frozen.
    if (v.x != 0 || v.y != 0) thawIfFrozen();
    velocity_ = {v.x, v.y, 0};
    if (body_ && body_->GetType() != b2_staticBody) {
        body_->SetLinearVelocity({v.x, v.y});
        if (v.x != 0 || v.y != 0) body_->SetAwake(true);
    }
}

void PhysicsBody::addVelocity(const Vec3& dv) {
    // Adds to the live velocity when there is a body, so what the solver did since the last set is
    // kept: 3 to the right plus a dv of 1 gives 4.
    setVelocity(velocity() + dv);
}

float PhysicsBody::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() / kDeg : angularVelocity_;
}

void PhysicsBody::setAngularVelocity(float degreesPerSecond) {
    if (degreesPerSecond != 0) thawIfFrozen();
    angularVelocity_ = degreesPerSecond;
    if (body_ && body_->GetType() != b2_staticBody) {
        body_->SetAngularVelocity(degreesPerSecond * kDeg);
        if (degreesPerSecond != 0) body_->SetAwake(true);
    }
}

bool PhysicsBody::isAwake() const {
    return body_ && body_->IsAwake();
}

void PhysicsBody::wakeUp() {
    thawIfFrozen();
    if (body_) body_->SetAwake(true);
}

void PhysicsBody::onBecameActive() {
    if (Physics* p = Physics::of(engine())) p->attach(*this);
}

void PhysicsBody::onBecameInactive() {
    if (Physics* p = Physics::of(engine())) p->detach(*this);
}

// The fields bind the members themselves, not the setters; the ops go through the setters and so
// reach a body already built.
PH_COMPONENT(PhysicsBody) {
    t.field("bodyType", &PhysicsBody::bodyType);
    t.field("isKinematic", &PhysicsBody::isKinematic);
    t.field("gravityScale", &PhysicsBody::gravityScale);
    t.field("mass", &PhysicsBody::mass);
    t.field("linearDamping", &PhysicsBody::linearDamping);
    t.field("angularDamping", &PhysicsBody::angularDamping);
    t.field("freezeRotation", &PhysicsBody::freezeRotation);
    t.field("freezeAtRest", &PhysicsBody::freezeAtRest);
    t.field("asDrop", &PhysicsBody::asDrop);
    t.op("SetKinematic", &PhysicsBody::SetKinematic);
    t.op("SetGravityScale", &PhysicsBody::SetGravityScale);
    t.op("SetVelocity", &PhysicsBody::SetVelocity);
    t.op("AddVelocity", &PhysicsBody::AddVelocity);
    t.op("WakeUp", &PhysicsBody::WakeUp);
}

}  // namespace engine
