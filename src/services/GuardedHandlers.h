#pragma once

#include <mutex>
#include <utility>

namespace engine {

// An advert's callbacks, set by the game on the main thread and read by the
// service's thread: every access goes through one lock.
template <class Handlers>
class GuardedHandlers {
public:
    template <class F>
    void set(F Handlers::*slot, F handler) {
        std::lock_guard lock(mutex_);
        handlers_.*slot = std::move(handler);
    }
    Handlers get() const {
        std::lock_guard lock(mutex_);
        return handlers_;
    }
    template <class Change>
    void update(Change change) {
        std::lock_guard lock(mutex_);
        change(handlers_);
    }
    void clear() {
        update([](Handlers& h) { h = {}; });
    }

private:
    mutable std::mutex mutex_;
    Handlers handlers_;
};

}  // namespace engine
