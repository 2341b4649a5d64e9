/*
 * A tap shakes a locked pin and leaves it ready for another tap; a free pin slides by pullOffset
 * once.
 */
#include "game/showcase/ShowcasePin.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/anim/Tweens.h"

void ShowcasePin::Tap() {
    auto* tweens = engine::Tweens::of(engine());
    if (!tweens || pulled_) return;
    if (locked) {
        tweens->shake(object(), {0.15f, 0, 0}, 0.4f);
        return;
    }
    // Set as the slide starts, so a tap during it cannot add pullOffset a second time.
    pulled_ = true;
    tweens->move(object(), transform().position() + pullOffset, pullSeconds)
        .ease(engine::Ease::InQuad);
}

PH_COMPONENT(ShowcasePin) {
    t.field("locked", &ShowcasePin::locked);
    t.field("pullOffset", &ShowcasePin::pullOffset);
    t.field("pullSeconds", &ShowcasePin::pullSeconds);
    t.op("Tap", &ShowcasePin::Tap);
    t.op("Unlock", &ShowcasePin::Unlock);
}
