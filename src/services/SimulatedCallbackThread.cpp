/*
 * Runs posted work one item at a time on its own thread, with the mutex released during each item,
 * until the destructor stops it and joins.
 */
#include "services/SimulatedCallbackThread.h"

#include <utility>

namespace engine {

SimulatedCallbackThread::SimulatedCallbackThread() : thread_([this] { run(); }) {}

SimulatedCallbackThread::~SimulatedCallbackThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    idle_.notify_all();
    thread_.join();
}

void SimulatedCallbackThread::post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        queue_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void SimulatedCallbackThread::waitUntilIdle() {
    // Work that waited here would wait for itself, since busy_ stays true until it returns.
    if (std::this_thread::get_id() == thread_.get_id()) return;
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last item leaves it before it runs.
    idle_.wait(lock, [this] { return stopping_ || (queue_.empty() && !busy_); });
}

void SimulatedCallbackThread::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // Work may call post(), which takes this same mutex.
        lock.unlock();
        work();
        // Its captures may call back into the game's objects; let them go before reporting idle.
        work = nullptr;
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace engine
