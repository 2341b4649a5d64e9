/*
 * Each release starts the tween and then marks the plank open, without checking isOpen first.
 */
#include "game/puzzle/Plank.h"

#include "engine/core/Registry.h"

PH_COMPONENT(Plank) {
    t.inherit<MainPlatform>();
}

void Plank::onPointerReleased(const engine::PointerEvent&) {
    if (hasDependentCharacters) playAnimation();
    playTween();
    isOpen = true;
}
