/*
 * Registers the base that the 2D box and circle colliders inherit.
 */
#include "platform/Collider2D.h"

#include "platform/Registry.h"

namespace engine {

PH_COMPONENT(Collider2D) {
    t.inherit<Collider>();
}

}  // namespace engine
