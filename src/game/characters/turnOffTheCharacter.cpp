/*
 * Waits once, then deactivates the listed characters that References can find.
 */
#include "game/characters/turnOffTheCharacter.h"

#include "game/level/References.h"
#include "engine/core/Registry.h"

using namespace engine;

PH_COMPONENT(turnOffTheCharacter) {
    t.field("character", &turnOffTheCharacter::character);
    t.field("delayToTurnOff", &turnOffTheCharacter::delayToTurnOff);
}

void turnOffTheCharacter::onFirstFrame() {
    startRoutine(TurnOffCharacter());
}

Routine turnOffTheCharacter::TurnOffCharacter() {
    co_await WaitSeconds{delayToTurnOff};
    // Looked up after the wait, so the References instance present at that moment counts, and
    // having none ends the routine quietly.
    if (!References::Instance) co_return;
    for (Characters c : character)
        if (Object* obj = References::Instance->character(static_cast<int>(c)))
            obj->setActive(false);
}
