/*
 * Registers PEDestoryTimed with an empty description, adding no fields or operations.
 */
#include "puzzle/PEDestoryTimed.h"

#include "platform/Registry.h"

PH_COMPONENT(PEDestoryTimed) {}
