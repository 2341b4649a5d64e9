#include "game/puzzle/LockedPin.h"

#include "game/level/LevelInputGate.h"
#include "engine/core/Registry.h"

PH_COMPONENT(LockedPin) {
    t.inherit<MainPlatform>();
}

bool LockedPin::refusesPull() const {
    return !(hasDependentPin && dependentPin && dependentPin->isOpen);
}

void LockedPin::onPointerReleased(const engine::PointerEvent&) {
    // Taps under the level's banner do not reach the house, as in the newer levels.
    if (LevelInputGate::levelCovered(engine())) return;
    if (hasDependentCharacters) playAnimation();
    if (refusesPull()) showRefusal();
    if (hasDependentPin && dependentPin && dependentPin->isOpen) {
        playTween();
        isOpen = true;
    }
}
