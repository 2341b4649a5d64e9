/*
 * Registers a route point's two fields under their string names.
 */
#include "game/characters/Waypoints.h"

PH_STRUCT_DESCRIBE(Waypoints) {
    b.field("transform", &Waypoints::transform);
    b.field("AnimState", &Waypoints::AnimState);
}
