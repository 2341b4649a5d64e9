/*
 * Registers Collider2D with what it inherits from Collider, adding no fields.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Registry.h"

namespace engine {

PH_COMPONENT(Collider2D) {
    t.inherit<Collider>();
}

}  // namespace engine
