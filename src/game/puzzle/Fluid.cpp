#include "game/puzzle/Fluid.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/draw/Sprite.h"

PH_COMPONENT(Fluid) {
    t.field("_objectType", &Fluid::_objectType);
    t.field("Stones", &Fluid::Stones);
    t.field("waitTimeToDestroy", &Fluid::waitTimeToDestroy);
    t.field("lavaEffect", &Fluid::lavaEffect);
}

namespace {

bool isFluidTag(const engine::Object& o) {
    return o.compareTag("lava") || o.compareTag("water");
}

void clearSprite(engine::Object& o) {
    if (auto* s = o.getComponent<engine::Sprite>()) s->clear();
}

}  // namespace

void Fluid::onFirstFrame() {
    if (_objectType == ObjectType::Fluid && object().compareTag("lava"))
        if (engine::Object* glow = lavaEffect.get()) glow->setActive(true);
}

bool Fluid::claim(engine::Object& go) {
    Fluid* f = go.getComponent<Fluid>();
    // Without a Fluid only its switching off (after the wait) marks it spent.
    if (!f) return true;
    if (f->solidified_ || f->_objectType == ObjectType::stone) return false;
    f->solidified_ = true;
    return true;
}

void Fluid::onCollisionEntered2D(const engine::Contact& contact) {
    engine::Object* go = contact.other;
    if (!go) return;
    if (_objectType == ObjectType::stone) {
        if (isFluidTag(*go) && claim(*go)) startRoutine(waitAndActiveStones(waitTimeToDestroy, go));
        return;
    }
    if (!object().compareTag("water") || !go->compareTag("lava")) return;
    // The water vanishes at once whether or not this lava is already taken.
    clearSprite(object());
    if (claim(*go)) startRoutine(waitAndActiveStones(waitTimeToDestroy, go));
}

engine::Routine Fluid::waitAndActiveStones(float waitTime, engine::Ref<engine::Object> go) {
    co_await engine::WaitSeconds{waitTime};
    engine::Object* place = go.get();
    // Another contact's routine got there first and made the stone.
    if (!place || !place->activeSelf()) co_return;
    clearSprite(*place);
    if (Fluid* f = place->getComponent<Fluid>())
        if (engine::Object* glow = f->lavaEffect.get()) glow->setActive(false);
    const engine::Vec3 at = place->transform().position();
    // The stone takes the particle's place in the pile: a spent particle left
    // solid under it would be pushed out as an invisible ball of lava.
    place->setActive(false);
    if (Stones.empty()) co_return;
    if (engine::Object* stone = engine().instantiate(Stones, place->parent())) {
        stone->transform().setPosition(at);
        stone->transform().setRotation({});
    }
}
