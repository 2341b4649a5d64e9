#include "game/puzzle/LockedPin.h"

#include "engine/core/Registry.h"

PH_COMPONENT(LockedPin) {
    t.inherit<MainPlatform>();
}

bool LockedPin::refusesPull() const {
    return !(hasDependentPin && dependentPin && dependentPin->isOpen);
}

void LockedPin::onPointerReleased(const engine::PointerEvent&) {
    if (hasDependentCharacters) playAnimation();
    if (refusesPull()) showRefusal();
    if (hasDependentPin && dependentPin && dependentPin->isOpen) {
        playTween();
        isOpen = true;
    }
}
