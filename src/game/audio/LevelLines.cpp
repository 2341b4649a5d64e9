/*
 * Registers both line fields by name, so level data can fill them.
 */
#include "game/audio/LevelLines.h"

#include "engine/core/Registry.h"

PH_COMPONENT(LevelLines) {
    t.field("opening", &LevelLines::opening);
    t.field("idle", &LevelLines::idle);
}
