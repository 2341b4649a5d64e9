/*
 * Registers Rigidbody3D on top of PhysicsBody, adding no fields here.
 */
#include "engine/physics/Rigidbody3D.h"

#include "engine/core/Registry.h"

namespace engine {

PH_COMPONENT(Rigidbody3D) {
    t.inherit<PhysicsBody>();
}

}  // namespace engine
