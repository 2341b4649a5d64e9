#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Ease.h"
#include "engine/anim/TweenOptions.h"
#include "engine/core/Value.h"

namespace engine {

class Object;
class TweenState;

// Names a tween started through Tweens. Settings made right after starting it
// (in the same frame) apply from its first step; a handle to a finished tween does nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

    // Still running or waiting out its delay.
    bool active() const;
    // Stops where it is, without completion calls.
    void kill();
    // Jumps to the end values and makes the completion calls.
    void complete();

    TweenHandle& ease(Ease ease);
    TweenHandle& delay(float seconds);
    // count passes (-1: for ever); a yoyo pass runs back the way the previous one came.
    TweenHandle& loops(int count, TweenLoop type = TweenLoop::Restart);
    // Runs on real time, through pauses and a time scale of 0.
    TweenHandle& unscaled(bool on = true);
    // The target is an offset from where the object is when the tween starts.
    TweenHandle& relative(bool on = true);
    TweenHandle& onComplete(std::function<void()> callback);
    // At the end, calls this operation by name on the tweened object...
    TweenHandle& onCompleteCall(std::string operation, Value argument = {});
    // ...or on another object; nothing happens if that object is gone by then.
    TweenHandle& onCompleteCall(Object& target, std::string operation, Value argument = {});

private:
    std::shared_ptr<TweenState> live() const;
    std::weak_ptr<TweenState> state_;
};

}  // namespace engine
