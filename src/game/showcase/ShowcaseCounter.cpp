/*
 * Writes the prefix and current count to the label, and does nothing when no label is set.
 */
#include "game/showcase/ShowcaseCounter.h"

#include "engine/core/Registry.h"

void ShowcaseCounter::show() {
    if (auto* l = label.get()) l->text = prefix + std::to_string(count);
}

PH_COMPONENT(ShowcaseCounter) {
    t.field("label", &ShowcaseCounter::label);
    t.field("prefix", &ShowcaseCounter::prefix);
}
