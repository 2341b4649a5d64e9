/*
 * Ties a collider to the physics system: becoming active attaches it, becoming inactive detaches
 * it, and the setters store a value and then report through shapeChanged. These paths do nothing
 * when the engine has no Physics.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/Physics.h"
#include "engine/core/Registry.h"

namespace engine {

void Collider::setTrigger(bool trigger) {
    isTrigger = trigger;
    shapeChanged();
}

void Collider::setOffset(const Vec3& value) {
    offset = value;
    shapeChanged();
}

void Collider::setFriction(float value) {
    friction = value;
    shapeChanged();
}

void Collider::setBounciness(float value) {
    bounciness = value;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (Physics* p = Physics::of(engine())) p->colliderChanged(*this);
}

void Collider::onBecameActive() {
    // A collider that is active before Physics exists is attached later by the Physics
    // constructor.
    if (Physics* p = Physics::of(engine())) p->attach(*this);
}

void Collider::onBecameInactive() {
    if (Physics* p = Physics::of(engine())) p->detach(*this);
}

PH_COMPONENT(Collider) {
    t.field("isTrigger", &Collider::isTrigger);
    t.field("offset", &Collider::offset);
    t.field("friction", &Collider::friction);
    t.field("bounciness", &Collider::bounciness);
    // Has no setter, so a change at run time needs its own shapeChanged() call.
    t.field("density", &Collider::density);
    t.op("SetTrigger", &Collider::setTrigger);
}

}  // namespace engine
