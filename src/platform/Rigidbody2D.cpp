/*
 * Makes Rigidbody2D known to the registry with the base PhysicsBody members.
 */
#include "platform/Rigidbody2D.h"

#include "platform/Registry.h"

namespace engine {

PH_COMPONENT(Rigidbody2D) {
    t.inherit<PhysicsBody>();
}

}  // namespace engine
