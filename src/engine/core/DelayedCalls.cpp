/*
 * Holds the delayed calls of components in one list and runs those that are due when runDue() is
 * called, which Engine::frame() does. Cancelling only marks an entry, and runDue() removes marked
 * ones at its end, so indexes stay valid while calls run.
 */
#include "engine/core/DelayedCalls.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {

void DelayedCalls::add(Component& target, const void* key, std::function<void()> call,
                       float delay, float interval) {
    Call c;
    c.target = &target;
    c.raw = &target;
    c.key = key;
    c.call = std::move(call);
    c.due = time_.time() + std::max(0.0f, delay);
    c.interval = interval;
    c.frameSet = time_.frameCount();
    calls_.push_back(std::move(c));
}

void DelayedCalls::cancel(const Component& target, const void* key) {
    for (auto& c : calls_)
        if (c.raw == &target && c.key == key) c.cancelled = true;
}

void DelayedCalls::cancelAll(const Component& target) {
    for (auto& c : calls_)
        if (c.raw == &target) c.cancelled = true;
}

bool DelayedCalls::pending(const Component& target, const void* key) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.raw == &target && c.target && c.key == key;
    });
}

void DelayedCalls::runDue() {
    // Calls added while running wait for a later frame.
    const std::size_t n = calls_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Even with a delay of 0 a call waits for a frame after the one it was added in.
        if (calls_[i].cancelled || time_.frameCount() <= calls_[i].frameSet) continue;
        if (time_.time() < calls_[i].due - 1e-9) continue;
        Component* target = calls_[i].target.get();
        if (!target) {
            calls_[i].cancelled = true;
            continue;
        }
        // Settled before the call, so that it can cancel its own repeat. Stepping from the due
        // time avoids drift: 2.0 with interval 0.5 becomes 2.5, even if run at 2.1.
        if (calls_[i].interval > 0)
            calls_[i].due += calls_[i].interval;
        else
            calls_[i].cancelled = true;
        // A copy: the call may add calls, and the list may move.
        std::function<void()> call = calls_[i].call;
        call();
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.target; });
}

}  // namespace engine
