#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventList.h"

// Counts the fire that reaches it and, from a threshold on, fires its event
// for every particle. The fire is left where it is.
class FireDetect_Slider : public engine::Component {
public:
    int i = 0;
    int CountToFireEvent = 0;
    engine::EventList InFireEvent;

    void onTriggerEntered2D(const engine::Contact& contact) override;
};
