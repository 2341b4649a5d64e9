#pragma once

#include <vector>

#include "characters/GenericWaypoint.h"
#include "characters/Waypoints.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Ref.h"

// Swaps a new route into a GenericWaypoint when it first runs.
class UpdateNewWaypoints : public engine::Component {
public:
    engine::Ref<engine::Object> ObjecttoMove;
    std::vector<Waypoints> children;
    engine::Ref<GenericWaypoint> waypoint;
    bool shouldmoveinloop = false;

    void onFirstFrame() override;
};
