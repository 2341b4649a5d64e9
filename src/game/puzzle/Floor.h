#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

// The ground of a room: a character landing on it is grounded, and the
// gorilla's landing raises a cloud of dust.
class Floor : public engine::Component {
public:
    engine::Ref<engine::Object> onGroundPaticle;

    void onCollisionEntered3D(const engine::Contact& contact) override;
};
