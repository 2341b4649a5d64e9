#include "game/puzzle/Plank.h"

#include "game/level/LevelInputGate.h"
#include "engine/core/Registry.h"

PH_COMPONENT(Plank) {
    t.inherit<MainPlatform>();
}

void Plank::onPointerReleased(const engine::PointerEvent&) {
    // Taps under the level's banner do not reach the house, as in the newer levels.
    if (LevelInputGate::levelCovered(engine())) return;
    if (hasDependentCharacters) playAnimation();
    playTween();
    isOpen = true;
}
