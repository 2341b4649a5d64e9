#pragma once

#include "engine/core/Component.h"

// An obstacle that lava removes: its object goes when lava reaches it.
class LavaDetect : public engine::Component {
public:
    void onTriggerEntered3D(const engine::Contact& contact) override;
    // Lava particles are bodies of the particle world, so its volume there counts too.
    void onTriggerEntered2D(const engine::Contact& contact) override;

private:
    void entered(const engine::Object* other);
};
