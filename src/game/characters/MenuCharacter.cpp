/*
 * Registers a marker component that has no fields or behaviour.
 */
#include "game/characters/MenuCharacter.h"

#include "engine/core/Registry.h"

PH_COMPONENT(MenuCharacter) {}
