/*
 * Registers the base that BoxCollider inherits, itself built on Collider.
 */
#include "platform/Collider3D.h"

#include "platform/Registry.h"

namespace engine {

PH_COMPONENT(Collider3D) {
    t.inherit<Collider>();
}

}  // namespace engine
