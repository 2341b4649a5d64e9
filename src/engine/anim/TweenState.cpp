/*
 * Holds the timing and the value calculation of a single tween. Time is added from outside;
 * begin() captures the start and end values from the object, step() turns the elapsed time into a
 * pass and a progress, and apply() eases that progress and writes it to the transform or the
 * setter. begin() has to run before step(), which ignores a tween that has not started. The
 * natural end and completeNow() both go through finish(), while kill() and replaced() end the
 * tween without completion calls.
 */
#include "engine/anim/TweenState.h"

#include <cmath>
#include <numbers>

#include "engine/core/Object.h"
#include "engine/anim/TweenMessage.h"

namespace engine {
namespace {

// Frame times add up in float steps; a tween due at 1 s must not wait an extra frame for 0.9999999.
constexpr double kTimeSlack = 1e-6;

// Returns the end points themselves, so a finished tween lands on its exact target and not on a
// rounded interpolation.
Vec3 lerpExact(const Vec3& a, const Vec3& b, float t) {
    if (t == 0) return a;
    if (t == 1) return b;
    return Vec3::lerp(a, b, t);
}

}  // namespace

// A lost target does not count as paused; callers test targetLost() for that.
bool TweenState::paused() const {
    Object* o = target.get();
    return o && !o->activeInHierarchy();
}

bool TweenState::waiting() const {
    return elapsed_ < static_cast<double>(delay) - kTimeSlack;
}

void TweenState::begin() {
    started = true;
    Object* o = target.get();
    if (!o) return;
    Transform& tr = o->transform();
    const bool world = space == TweenSpace::World;
    switch (kind) {
        case Kind::Move:
        case Kind::Shake:
            fromVector_ = world ? tr.position() : tr.localPosition();
            // For a shake, to is an amplitude, so relative has no meaning and is ignored.
            toVector_ = relative && kind == Kind::Move ? fromVector_ + to : to;
            break;
        case Kind::Scale:
            fromVector_ = tr.localScale();
            toVector_ = relative ? fromVector_ + to : to;
            break;
        case Kind::Rotate:
            fromRotation_ = world ? tr.rotation() : tr.localRotation();
            // A relative turn multiplies on the left in world space, about the world axes, and on
            // the right in local space, about the object's own axes.
            if (!relative)
                toRotation_ = Quat::euler(to);
            else
                toRotation_ =
                    world ? Quat::euler(to) * fromRotation_ : fromRotation_ * Quat::euler(to);
            break;
        case Kind::Number:
            break;
    }
}

void TweenState::apply(float progress, double sinceStart) {
    if (kind == Kind::Number) {
        float e = easeAt(ease, progress);
        float v = e == 1 ? toValue : fromValue + (toValue - fromValue) * e;
        if (setter) setter(v);
        return;
    }
    Object* o = target.get();
    if (!o) return;
    Transform& tr = o->transform();
    const bool world = space == TweenSpace::World;
    switch (kind) {
        case Kind::Move: {
            Vec3 p = lerpExact(fromVector_, toVector_, easeAt(ease, progress));
            world ? tr.setPosition(p) : tr.setLocalPosition(p);
            break;
        }
        case Kind::Scale:
            tr.setLocalScale(lerpExact(fromVector_, toVector_, easeAt(ease, progress)));
            break;
        case Kind::Rotate: {
            // A relative turn scales its angles instead of using slerp, which sees only the two
            // end orientations: 720 degrees really makes two turns, and at e = 0.25 the object has
            // turned 180.
            float e = easeAt(ease, progress);
            Quat q;
            if (e == 0)
                q = fromRotation_;
            else if (e == 1)
                q = toRotation_;
            else if (!relative)
                q = Quat::slerp(fromRotation_, toRotation_, e);
            else
                q = world ? Quat::euler(to * e) * fromRotation_
                          : fromRotation_ * Quat::euler(to * e);
            world ? tr.setRotation(q) : tr.setLocalRotation(q);
            break;
        }
        case Kind::Shake: {
            // Fades out linearly; the axes run at different rates so the shake is not a
            // straight line, and every axis starts from rest.
            Vec3 p = fromVector_;
            if (progress < 1) {
                // sinceStart is in seconds, so frequency is in cycles per second on the x axis. At
                // progress 0.75 a quarter of the amplitude is left.
                const double w = 2 * std::numbers::pi * frequency * sinceStart;
                const float fade = 1 - progress;
                p += Vec3{to.x * static_cast<float>(std::sin(w)),
                          to.y * static_cast<float>(std::sin(w * 1.3)),
                          to.z * static_cast<float>(std::sin(w * 0.7))} *
                     fade;
            }
            world ? tr.setPosition(p) : tr.setLocalPosition(p);
            break;
        }
        case Kind::Number:
            break;
    }
}

void TweenState::step() {
    if (finished || !started) return;
    const double t = elapsed_ - delay;
    // Zero loops count as one pass, and a negative count never ends by time. The duration test
    // comes first because the lines below divide by it.
    const int passes = loops == 0 ? 1 : loops;
    if (duration <= 0 || (passes > 0 && t >= duration * passes - kTimeSlack)) {
        finish();
        return;
    }
    // With duration 2 and t = 2.5, pass is 1 and progress 0.25; a yoyo runs odd passes backwards,
    // which makes it 0.75.
    const double pass = std::floor(t / duration);
    float progress = static_cast<float>((t - pass * duration) / duration);
    if (loopType == TweenLoop::Yoyo && kind != Kind::Shake && std::fmod(pass, 2.0) == 1.0)
        progress = 1 - progress;
    apply(progress, t);
}

void TweenState::completeNow() {
    if (finished) return;
    if (targetLost()) {
        kill();
        return;
    }
    // A tween still in its delay has no start values yet, and finish() needs the captured end
    // values.
    if (!started) begin();
    finish();
}

void TweenState::finish() {
    // Set before the completion calls, so a callback that stops or completes this tween again
    // finds it already finished.
    finished = true;
    // An even number of yoyo passes ends back at the start.
    const bool backAtStart = loopType == TweenLoop::Yoyo && loops > 0 && loops % 2 == 0;
    apply(backAtStart && kind != Kind::Shake ? 0.0f : 1.0f, elapsed_ - delay);
    // Moved out before the call, which also releases whatever the callback captured once it has
    // run.
    auto fn = std::move(onComplete);
    onComplete = nullptr;
    if (fn) fn();
    if (callByName) {
        callByName = false;
        if (Object* o = callTarget.get()) TweenMessage::send(*o, callOperation, callArgument);
    }
}

void TweenState::replaced() {
    // At progress 1 a shake writes its start position without any offset.
    if (kind == Kind::Shake && started && !finished) apply(1, elapsed_ - delay);
    kill();
}

// Space is not compared, so a local move replaces a world move. Number tweens never share a
// channel, and neither do tweens whose target is gone.
bool TweenState::sameChannel(const TweenState& other) const {
    return kind == other.kind && kind != Kind::Number && target && target == other.target;
}

}  // namespace engine
