/*
 * Flips the target's own active flag through an operation registered by name; without a target,
 * Toggle() does nothing.
 */
#include "showcase/ShowcaseToggle.h"

#include "platform/Object.h"
#include "platform/Registry.h"

void ShowcaseToggle::Toggle() {
    if (auto* o = target.get()) o->setActive(!o->activeSelf());
}

PH_COMPONENT(ShowcaseToggle) {
    t.field("target", &ShowcaseToggle::target);
    t.op("Toggle", &ShowcaseToggle::Toggle);
}
