#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "game/core/CollisionObjectType.h"

// A zone that consumes the water, fire or coins that reach it; past a count
// it switches its result objects, and the first coins fire an event each.
class WaterFireDetection : public engine::Component {
public:
    // The layer the level data calls "Coins".
    static constexpr int kCoinsLayer = 12;

    CollisionObjectType collisionType = CollisionObjectType::Coin;
    engine::Ref<engine::Object> Stones;
    engine::Ref<engine::Object> disableWaterFire;
    int i = 0;
    int CountToEnableParticles = 0;
    engine::EventList OnCoinDestory;
    int CoinsCountForEvent = 0;

    void onTriggerEntered3D(const engine::Contact& contact) override;
    void onTriggerEntered2D(const engine::Contact& contact) override;

private:
    void disableObjects(engine::Object& entering);
};
