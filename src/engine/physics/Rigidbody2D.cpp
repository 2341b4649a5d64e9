/*
 * Registers Rigidbody2D on top of PhysicsBody, adding no fields here.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Registry.h"

namespace engine {

PH_COMPONENT(Rigidbody2D) {
    t.inherit<PhysicsBody>();
}

}  // namespace engine
