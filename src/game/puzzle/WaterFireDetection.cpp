/*
 * Consumes matching objects that enter a trigger zone. Coins on the 3D path are counted in i and
 * may fire an event. Water and fire on the 2D path share that counter and, past a threshold, show
 * one result object and hide another. Coins on the 2D path are destroyed without being counted.
 */
#include "game/puzzle/WaterFireDetection.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

PH_COMPONENT(WaterFireDetection) {
    t.field("collisionType", &WaterFireDetection::collisionType);
    t.field("Stones", &WaterFireDetection::Stones);
    t.field("disableWaterFire", &WaterFireDetection::disableWaterFire);
    t.field("i", &WaterFireDetection::i);
    t.field("CountToEnableParticles", &WaterFireDetection::CountToEnableParticles);
    t.field("OnCoinDestory", &WaterFireDetection::OnCoinDestory);
    t.field("CoinsCountForEvent", &WaterFireDetection::CoinsCountForEvent);
}

void WaterFireDetection::onTriggerEntered3D(const engine::Contact& contact) {
    engine::Object* other = contact.other;
    if (!other || other->destroyPending()) return;
    if (collisionType != CollisionObjectType::Coin || other->layer() != kCoinsLayer) return;
    ++i;
    engine().destroy(*other);
    // The count already includes this coin: starting from 0 with CoinsCountForEvent at 3, coins
    // one to three fire the event and the fourth does not.
    if (CoinsCountForEvent >= i) OnCoinDestory.invoke();
}

void WaterFireDetection::onTriggerEntered2D(const engine::Contact& contact) {
    engine::Object* other = contact.other;
    // A particle touching the zone with two colliders is consumed once.
    if (!other || other->destroyPending()) return;
    switch (collisionType) {
        case CollisionObjectType::Fire:
            if (other->compareTag("Fire")) disableObjects(*other);
            break;
        case CollisionObjectType::Water:
            if (other->compareTag("water")) disableObjects(*other);
            break;
        case CollisionObjectType::Coin:
            if (other->compareTag("Coin")) engine().destroy(*other);
            break;
    }
}

void WaterFireDetection::disableObjects(engine::Object& entering) {
    ++i;
    // Strictly greater: from 0 with CountToEnableParticles at 5, the sixth object makes the
    // switch, and later ones repeat the same calls.
    if (i > CountToEnableParticles) {
        if (engine::Object* on = Stones.get()) on->setActive(true);
        if (engine::Object* off = disableWaterFire.get()) off->setActive(false);
    }
    engine().destroy(entering);
}
