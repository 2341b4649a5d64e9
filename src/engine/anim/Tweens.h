#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/anim/TweenHandle.h"
#include "engine/anim/TweenOptions.h"
#include "engine/math/Vec3.h"

namespace engine {

class Engine;
class Object;
class TweenState;

// Moves, turns, scales and shakes scene objects over time, and eases plain values.
// Tweens advance after routines and delayed calls, on scaled time unless marked
// unscaled, starting with the frame after the one that started them (so a 1 s
// tween lands exactly 1 s of game time later). A tween is frozen while its object
// is inactive in the hierarchy and ends silently, without completion calls, once
// the object is destroyed. When a move, rotate, scale or shake starts (after its
// delay) it replaces a running tween of the same kind on the same object.
//
// Installed once per engine and must not outlive it; game code finds it with of().
class Tweens : public EngineSystem {
public:
    explicit Tweens(Engine& engine);
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // The system installed on this engine, or null.
    static Tweens* of(const Engine& engine);

    TweenHandle move(Object& target, const Vec3& to, float duration,
                     TweenSpace space = TweenSpace::World);
    TweenHandle moveLocal(Object& target, const Vec3& to, float duration) {
        return move(target, to, duration, TweenSpace::Local);
    }
    // To Euler angles in degrees, along the shortest turn (relative: by those angles).
    TweenHandle rotate(Object& target, const Vec3& eulerDegrees, float duration,
                       TweenSpace space = TweenSpace::World);
    TweenHandle scale(Object& target, const Vec3& to, float duration);
    // Around where the object is when it starts, fading out; it ends exactly there.
    TweenHandle shake(Object& target, const Vec3& amplitude, float duration,
                      float frequency = kDefaultShakeFrequency,
                      TweenSpace space = TweenSpace::World);
    // Feeds the eased value to setter each frame. With an owner the tween pauses and
    // ends with it; without one it runs until done or killed.
    TweenHandle value(Object* owner, float from, float to, float duration,
                      std::function<void(float)> setter);

    // Every tween on the object (value tweens it owns included), either left where
    // they are or jumped to their ends with their completion calls.
    void stopAll(Object& target, bool complete = false);
    std::size_t count(const Object& target) const;
    std::size_t count() const;

    void animate(float dt, float unscaledDt) override;

private:
    TweenHandle start(std::shared_ptr<TweenState> state);

    Engine& engine_;
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace engine
