#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

// One point of a tweened route.
struct Waypoints {
    // Its local position and local rotation are used.
    engine::Ref<engine::Object> transform;
    // Written to "State" of the route's animated objects on heading here.
    int AnimState = 0;
};

PH_STRUCT_DECLARE(Waypoints);
