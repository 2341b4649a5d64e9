/*
 * Sets the target's active state to the opposite of its activeSelf, and ignores an empty target.
 */
#include "game/showcase/ShowcaseToggle.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

void ShowcaseToggle::Toggle() {
    if (auto* o = target.get()) o->setActive(!o->activeSelf());
}

PH_COMPONENT(ShowcaseToggle) {
    t.field("target", &ShowcaseToggle::target);
    t.op("Toggle", &ShowcaseToggle::Toggle);
}
