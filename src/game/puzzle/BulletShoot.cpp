/*
 * Adds BulletSpeed times the frame time to the body's leftward velocity each frame: at 2, it gains
 * 2 units per second every second.
 */
#include "game/puzzle/BulletShoot.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

PH_COMPONENT(BulletShoot) {
    t.field("BulletSpeed", &BulletShoot::BulletSpeed);
}

void BulletShoot::onFirstFrame() {
    rigidbody = object().getComponent<engine::PhysicsBody>();
}

void BulletShoot::onFrame() {
    if (rigidbody)
        rigidbody->addVelocity({-BulletSpeed * engine().time().deltaTime(), 0, 0});
}
