#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Vec2.h"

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
