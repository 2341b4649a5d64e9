/*
 * Keeps one process-wide, mutex-guarded list of callbacks, which post fills and drain takes away
 * whole and runs in posting order.
 */
#include "engine/core/MainThreadQueue.h"

namespace engine {
namespace {

struct QueueState {
    std::mutex mutex;
    std::vector<std::function<void()>> work;
};

QueueState& state() {
    static QueueState s;
    return s;
}

}  // namespace

void MainThreadQueue::post(std::function<void()> work) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.work.push_back(std::move(work));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        // The swap empties the shared list under the lock and the calls run after it is released,
        // so a callback can post without deadlocking.
        batch.swap(s.work);
    }
    for (auto& w : batch) w();
}

void MainThreadQueue::clear() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.work.clear();
}

std::size_t MainThreadQueue::pending() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.work.size();
}

}  // namespace engine
