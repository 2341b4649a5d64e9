#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

// Drops copies of a template at spread-out points above its object.
class ShowcaseSpawner : public engine::Component {
public:
    std::string prefab = "Prefabs/ShowcaseBall";
    int count = 500;
    engine::Vec2 area{4, 6};
    int perFrame = 50;

    void onFrame() override;

private:
    int spawned_ = 0;
};
