/*
 * Registers Collider3D with what it inherits from Collider, adding no fields.
 */
#include "engine/physics/Collider3D.h"

#include "engine/core/Registry.h"

namespace engine {

PH_COMPONENT(Collider3D) {
    t.inherit<Collider>();
}

}  // namespace engine
