/*
 * Releasing it opens it only if its dependent pin is set and already open; the dependent
 * characters' animation is tested separately and does not need that.
 */
#include "game/puzzle/LockedPin.h"

#include "engine/core/Registry.h"

PH_COMPONENT(LockedPin) {
    t.inherit<MainPlatform>();
}

void LockedPin::onPointerReleased(const engine::PointerEvent&) {
    if (hasDependentCharacters) playAnimation();
    if (hasDependentPin && dependentPin && dependentPin->isOpen) {
        playTween();
        isOpen = true;
    }
}
