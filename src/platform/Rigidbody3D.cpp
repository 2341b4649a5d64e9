/*
 * Enters Rigidbody3D in the registry with what PhysicsBody already describes.
 */
#include "platform/Rigidbody3D.h"

#include "platform/Registry.h"

namespace engine {

PH_COMPONENT(Rigidbody3D) {
    t.inherit<PhysicsBody>();
}

}  // namespace engine
