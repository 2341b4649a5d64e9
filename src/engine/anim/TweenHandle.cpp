/*
 * Passes settings and commands to a tween state that it holds weakly, so a handle does not keep
 * its tween alive. Each call goes through live(), which gives null once the state is gone or
 * finished and so turns the call into a no-op. Setters return the handle for chaining.
 */
#include "engine/anim/TweenHandle.h"

#include "engine/core/Object.h"
#include "engine/anim/TweenState.h"

namespace engine {

std::shared_ptr<TweenState> TweenHandle::live() const {
    auto s = state_.lock();
    return s && !s->finished ? s : nullptr;
}

bool TweenHandle::active() const {
    auto s = live();
    // live() can still return a tween whose target is lost, so that is tested separately.
    return s && !s->targetLost();
}

void TweenHandle::kill() {
    if (auto s = live()) s->kill();
}

void TweenHandle::complete() {
    if (auto s = live()) s->completeNow();
}

TweenHandle& TweenHandle::ease(Ease e) {
    if (auto s = live()) s->ease = e;
    return *this;
}

TweenHandle& TweenHandle::delay(float seconds) {
    // Ignored once the tween has started; -2 becomes 0.
    if (auto s = live(); s && !s->started) s->delay = seconds < 0 ? 0 : seconds;
    return *this;
}

TweenHandle& TweenHandle::loops(int count, TweenLoop type) {
    if (auto s = live()) {
        // Any negative count is stored as -1, so -5 also repeats for ever.
        s->loops = count < 0 ? -1 : count;
        s->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::unscaled(bool on) {
    if (auto s = live()) s->unscaled = on;
    return *this;
}

TweenHandle& TweenHandle::relative(bool on) {
    if (auto s = live(); s && !s->started) s->relative = on;
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
    if (auto s = live()) s->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::onCompleteCall(std::string operation, Value argument) {
    if (auto s = live()) {
        s->callByName = true;
        // One named call is kept per tween, so a later onCompleteCall replaces this target,
        // operation and argument.
        s->callTarget = s->target;
        s->callOperation = std::move(operation);
        s->callArgument = std::move(argument);
    }
    return *this;
}

TweenHandle& TweenHandle::onCompleteCall(Object& target, std::string operation, Value argument) {
    if (auto s = live()) {
        s->callByName = true;
        s->callTarget = &target;
        s->callOperation = std::move(operation);
        s->callArgument = std::move(argument);
    }
    return *this;
}

}  // namespace engine
