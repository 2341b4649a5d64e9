#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/AuthoringCheck.h"

// Fires its list a set delay after each item on the items layer enters.
class GeneralItemsTrigger : public engine::Component {
public:
    static constexpr int kItemsLayer = 13;

    engine::EventList eventsOnEnable;
    float delay = 0;

    // Target of the delayed call of this name; public only so it can be called by name.
    void FireEvent();

    void checkAuthoring(engine::AuthoringCheck& check) const override;
    void onTriggerEntered3D(const engine::Contact& contact) override;
    void onTriggerEntered2D(const engine::Contact& contact) override;

private:
    void entered(const engine::Object* other);
};
