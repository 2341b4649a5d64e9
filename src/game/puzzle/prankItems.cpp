#include "game/puzzle/prankItems.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "game/characters/Character.h"

PH_COMPONENT(prankItems) {
    t.inherit<FallingObject>();
}

void prankItems::onCollisionEntered3D(const engine::Contact& contact) {
    if (!isHandItem || !contact.other || !hitCharacter) return;
    // Once on its way out it no longer counts: a second touch would show the item again.
    if (object().destroyPending()) return;
    if (contact.other->layer() != hitCharacter->object().layer()) return;
    engine().destroy(object());
    const auto id = static_cast<std::size_t>(objID);
    if (objID >= 0 && id < hitCharacter->handItems.size() && hitCharacter->handItems[id])
        hitCharacter->handItems[id]->setActive(true);
}
