#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator;
class Engine;

// Ticks every active, enabled Animator after routines and delayed calls, in the
// order they were created. Installed once per engine and must not outlive it.
class Animators : public EngineSystem {
public:
    // Picks up animators already in the scene as well.
    explicit Animators(Engine& engine);
    ~Animators() override;
    Animators(const Animators&) = delete;
    Animators& operator=(const Animators&) = delete;

    // The system installed on this engine, or null.
    static Animators* of(const Engine& engine);

    void add(Animator& animator);
    void animate(float dt, float unscaledDt) override;

private:
    Engine& engine_;
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
