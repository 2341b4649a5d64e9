#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventList.h"

// Fires its list once its object has stayed active for the delay.
class EventOnEnable : public engine::Component {
public:
    engine::EventList eventsOnEnable;
    float delay = 0;

    // Target of the delayed call of this name; public only so it can be called by name.
    void FireEvent();

    void onBecameActive() override;
    void onBecameInactive() override;
};
