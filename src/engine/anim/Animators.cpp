/*
 * Holds references to the animators and ticks them in list order whenever animate runs, staying
 * registered with the engine from constructor to destructor.
 */
#include "engine/anim/Animators.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace engine {
Animators::Animators(Engine& engine) : engine_(engine) {
    engine_.addSystem(this);
    for (Animator* a : engine.findComponents<Animator>(true))
        if (a->created()) add(*a);
}

Animators::~Animators() {
    engine_.removeSystem(this);
}

Animators* Animators::of(const Engine& engine) {
    return engine.system<Animators>();
}

void Animators::add(Animator& animator) {
    if (std::none_of(animators_.begin(), animators_.end(),
                     [&](const Ref<Animator>& r) { return r.get() == &animator; }))
        animators_.emplace_back(&animator);
}

void Animators::animate(float dt, float unscaledDt) {
    // Animators created by event handlers start with the next frame.
    const std::size_t n = animators_.size();
    // Indexing survives a tick that leads to add() and reallocates the vector; iterators would
    // not.
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i].get();
        if (a && a->isActiveAndEnabled()) a->tick(a->unscaledTime ? unscaledDt : dt);
    }
    // Dead entries go after the loop, so no index shifts during it.
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

}  // namespace engine
