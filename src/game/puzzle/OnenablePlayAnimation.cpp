/*
 * Pairs two lists by index on activation, setting the parameter named at each position to true on
 * the animator there.
 */
#include "game/puzzle/OnenablePlayAnimation.h"

#include "engine/core/Registry.h"

PH_COMPONENT(OnenablePlayAnimation) {
    t.field("AnimatorStrings", &OnenablePlayAnimation::AnimatorStrings);
    t.field("_animators", &OnenablePlayAnimation::_animators);
    t.parallel({"AnimatorStrings", "_animators"});
}

void OnenablePlayAnimation::onBecameActive() {
    // Stops at the shorter list; an empty animator slot is skipped without shifting later pairs.
    for (std::size_t i = 0; i < _animators.size() && i < AnimatorStrings.size(); ++i)
        if (engine::Animator* animator = _animators[i].get())
            animator->SetBool(AnimatorStrings[i], true);
}
