#include "game/menus/MoveCoins.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/util/Random.h"
#include "engine/core/Registry.h"
#include "engine/anim/Tweens.h"

PH_COMPONENT(MoveCoins) {
    t.field("target", &MoveCoins::target);
    t.field("coins", &MoveCoins::coins);
    t.field("minTime", &MoveCoins::minTime);
    t.field("maxTime", &MoveCoins::maxTime);
}

void MoveCoins::onFirstFrame() {
    engine::Tweens* tweens = engine::Tweens::of(engine());
    if (!tweens || !target) return;
    // The target's local position is where the coins land, read as a world position:
    // the coins and the target sit under parents that are not offset.
    const engine::Vec3 to = target->transform().localPosition();
    for (const engine::Ref<engine::Object>& coin : coins) {
        if (!coin) continue;
        tweens->move(*coin, to, engine::Random::range(minTime, maxTime)).ease(engine::Ease::Linear);
    }
}
