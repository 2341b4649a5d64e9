#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/anim/Ease.h"
#include "engine/math/Quat.h"
#include "engine/core/Ref.h"
#include "engine/anim/TweenOptions.h"
#include "engine/core/Value.h"
#include "engine/math/Vec3.h"

namespace engine {

class Object;

// One running tween: what it drives, how it is timed and what it calls at the end.
// Owned by the Tweens system; handles see it through weak pointers.
class TweenState {
public:
    enum class Kind { Move, Rotate, Scale, Shake, Number };

    Kind kind = Kind::Move;
    TweenSpace space = TweenSpace::World;
    Ref<Object> target;
    // Value tweens may run without an object; every other kind ends with its object.
    bool needsTarget = true;
    Vec3 to;
    float fromValue = 0, toValue = 0;
    std::function<void(float)> setter;
    float frequency = 0;

    float duration = 0;
    float delay = 0;
    Ease ease = kDefaultEase;
    int loops = 1;
    TweenLoop loopType = TweenLoop::Restart;
    bool unscaled = false;
    bool relative = false;

    std::function<void()> onComplete;
    bool callByName = false;
    Ref<Object> callTarget;
    std::string callOperation;
    Value callArgument;

    std::uint64_t createdFrame = 0;
    bool started = false;
    bool finished = false;

    // The tweened object is gone (or never was, for a value tween without one).
    bool targetLost() const { return needsTarget && !target; }
    // Frozen while its object is inactive in the hierarchy.
    bool paused() const;
    void addTime(double dt) { elapsed_ += dt; }
    bool waiting() const;
    // Takes the start values from the object as it is now.
    void begin();
    // Applies the values for the time run so far; at the end, finishes (see completeNow).
    void step();
    // Jumps to the end values and runs the completion calls, once.
    void completeNow();
    void kill() { finished = true; }
    // Stopped by a newer tween of its channel: a shake first gives back the place it
    // shook around, so shakes in quick succession do not walk the object away.
    void replaced();
    // Tweens of the same channel on one object replace each other when they start.
    bool sameChannel(const TweenState& other) const;

private:
    void apply(float progress, double sinceStart);
    void finish();

    double elapsed_ = 0;
    Vec3 fromVector_;
    Vec3 toVector_;
    Quat fromRotation_;
    Quat toRotation_;
};

}  // namespace engine
