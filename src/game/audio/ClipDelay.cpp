/*
 * Registers a line and its pause as named fields.
 */
#include "game/audio/ClipDelay.h"

PH_STRUCT_DESCRIBE(ClipDelay) {
    b.field("clip", &ClipDelay::clip);
    b.field("delay", &ClipDelay::delay);
}
