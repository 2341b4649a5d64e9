#pragma once

#include <vector>

#include "game/characters/GenericWaypoint.h"
#include "game/characters/Waypoints.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

// Swaps a new route into a GenericWaypoint when it first runs.
class UpdateNewWaypoints : public engine::Component {
public:
    engine::Ref<engine::Object> ObjecttoMove;
    std::vector<Waypoints> children;
    engine::Ref<GenericWaypoint> waypoint;
    bool shouldmoveinloop = false;

    void onFirstFrame() override;
};
