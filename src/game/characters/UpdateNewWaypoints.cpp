#include "game/characters/UpdateNewWaypoints.h"

#include "engine/util/Log.h"
#include "engine/core/Registry.h"

PH_COMPONENT(UpdateNewWaypoints) {
    t.field("ObjecttoMove", &UpdateNewWaypoints::ObjecttoMove);
    t.field("children", &UpdateNewWaypoints::children);
    t.field("shouldmoveinloop", &UpdateNewWaypoints::shouldmoveinloop);
}

void UpdateNewWaypoints::onFirstFrame() {
    waypoint = ObjecttoMove ? ObjecttoMove->getComponent<GenericWaypoint>() : nullptr;
    if (!waypoint) {
        engine::Log::warning("UpdateNewWaypoints " + object().path() + ": no route to replace");
        return;
    }
    // The count goes back to 0, so the new route starts at its own first point.
    waypoint->StopItween();
    waypoint->waypoints = children;
    waypoint->shouldmoveinloop = shouldmoveinloop;
    waypoint->movetonext();
}
