/*
 * Creates tweens, keeps them in one list and advances them once per frame. The factory methods
 * fill in a TweenState and pass it to start(), which stores it and returns a handle. animate()
 * then takes each state through its life: drop it if its object is gone, skip it while paused, add
 * time, wait out the delay, replace rivals, begin and step. Finished states stay in the list until
 * the end of animate(), so code that reads the list has to skip them.
 */
#include "engine/anim/Tweens.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/anim/TweenState.h"

namespace engine {

Tweens::Tweens(Engine& engine) : engine_(engine) {
    engine_.addSystem(this);
}

Tweens::~Tweens() {
    engine_.removeSystem(this);
}

Tweens* Tweens::of(const Engine& engine) {
    return engine.system<Tweens>();
}

// The handle refers to the stored state, so options chained onto it after this call still take
// effect before the first step. A negative duration becomes 0, which finishes on the first step
// after the delay.
TweenHandle Tweens::start(std::shared_ptr<TweenState> state) {
    state->createdFrame = engine_.time().frameCount();
    if (state->duration < 0) state->duration = 0;
    tweens_.push_back(state);
    return TweenHandle(state);
}

namespace {

// A tween of the target's position, rotation, scale or shake towards `to`.
std::shared_ptr<TweenState> transformTween(TweenState::Kind kind, Object& target, const Vec3& to,
                                           float duration, TweenSpace space) {
    auto s = std::make_shared<TweenState>();
    s->kind = kind;
    s->target = &target;
    s->to = to;
    s->duration = duration;
    s->space = space;
    return s;
}

}  // namespace

TweenHandle Tweens::move(Object& target, const Vec3& to, float duration, TweenSpace space) {
    return start(transformTween(TweenState::Kind::Move, target, to, duration, space));
}

TweenHandle Tweens::rotate(Object& target, const Vec3& eulerDegrees, float duration,
                           TweenSpace space) {
    return start(transformTween(TweenState::Kind::Rotate, target, eulerDegrees, duration, space));
}

TweenHandle Tweens::scale(Object& target, const Vec3& to, float duration) {
    return start(transformTween(TweenState::Kind::Scale, target, to, duration, TweenSpace::Local));
}

TweenHandle Tweens::shake(Object& target, const Vec3& amplitude, float duration, float frequency,
                          TweenSpace space) {
    auto s = transformTween(TweenState::Kind::Shake, target, amplitude, duration, space);
    s->frequency = frequency;
    return start(std::move(s));
}

TweenHandle Tweens::value(Object* owner, float from, float to, float duration,
                          std::function<void(float)> setter) {
    auto s = std::make_shared<TweenState>();
    s->kind = TweenState::Kind::Number;
    s->target = owner;
    // Without an owner there is no object to lose; with one, the tween ends when the owner is
    // destroyed.
    s->needsTarget = owner != nullptr;
    s->fromValue = from;
    s->toValue = to;
    s->duration = duration;
    s->setter = std::move(setter);
    return start(std::move(s));
}

void Tweens::stopAll(Object& target, bool complete) {
    // A copy: completion calls may start or stop tweens.
    auto snapshot = tweens_;
    for (auto& s : snapshot) {
        // finished is tested for each entry in turn, because a completion call earlier in the loop
        // may have ended a later one.
        if (s->finished || s->target.get() != &target) continue;
        if (complete)
            s->completeNow();
        else
            s->kill();
    }
}

// Tweens still waiting out their delay count too.
std::size_t Tweens::count(const Object& target) const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [&](auto& s) {
        return !s->finished && s->target.get() == &target;
    }));
}

std::size_t Tweens::count() const {
    return static_cast<std::size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](auto& s) { return !s->finished && !s->targetLost(); }));
}

void Tweens::animate(float dt, float unscaledDt) {
    const auto frame = engine_.time().frameCount();
    // Tweens started by completion calls join at the end and wait for the next frame.
    const std::size_t n = tweens_.size();
    // Goes by index and holds its own shared pointer, because a completion call may append to
    // tweens_ and move its storage.
    for (std::size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenState> s = tweens_[i];
        if (s->finished) continue;
        if (s->targetLost()) {
            s->kill();
            continue;
        }
        // Skipped before any time is added, so an inactive object also freezes the delay.
        if (s->createdFrame == frame || s->paused()) continue;
        s->addTime(s->unscaled ? unscaledDt : dt);
        if (s->waiting()) continue;
        if (!s->started) {
            // Rivals go first: a replaced shake puts the object back at its resting place, and
            // begin() must read that place, not a shaken one. Tweens still in their delay are left
            // alone and take over when they start.
            for (auto& other : tweens_)
                if (other != s && other->started && !other->finished && other->sameChannel(*s))
                    other->replaced();
            s->begin();
        }
        s->step();
    }
    // Erasing only after the loop keeps the indexes above valid.
    std::erase_if(tweens_, [](auto& s) { return s->finished; });
}

}  // namespace engine
