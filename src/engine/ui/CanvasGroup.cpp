/*
 * Folds the canvas groups from the root down to an object into one effect, with applyTo as the
 * single step.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::applyTo(const Effect& parent) const {
    // An inactive group passes the parent's effect through, even with ignoreParentGroups set.
    if (!isActiveAndEnabled()) return parent;
    // Effect{} is neutral, so with alpha 0.5 here and 0.5 above the result is 0.25, or 0.5 when
    // parents are ignored.
    Effect base = ignoreParentGroups ? Effect{} : parent;
    return {base.alpha * std::clamp(alpha, 0.0f, 1.0f), base.interactable && interactable,
            base.blocksRaycasts && blocksRaycasts};
}

CanvasGroup::Effect CanvasGroup::effectOn(const Object& object) {
    std::vector<const Object*> chain;
    for (const Object* o = &object; o; o = o->parent()) chain.push_back(o);
    Effect e;
    // Root first, because ignoreParentGroups must discard what was gathered above it and keep what
    // follows below.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (CanvasGroup* g : (*it)->getComponents<CanvasGroup>()) e = g->applyTo(e);
    return e;
}

PH_COMPONENT(CanvasGroup) {
    t.field("alpha", &CanvasGroup::alpha);
    t.field("interactable", &CanvasGroup::interactable);
    t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    t.op("SetAlpha", &CanvasGroup::SetAlpha);
    t.op("SetInteractable", &CanvasGroup::SetInteractable);
    t.op("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}

}  // namespace engine
