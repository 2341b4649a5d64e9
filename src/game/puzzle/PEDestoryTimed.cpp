/*
 * Registers a component with no fields, so level data can carry it.
 */
#include "game/puzzle/PEDestoryTimed.h"

#include "engine/core/Registry.h"

PH_COMPONENT(PEDestoryTimed) {}
