#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

// The thread a simulated service calls the game back on, in the order the work was posted.
class SimulatedCallbackThread {
public:
    SimulatedCallbackThread();
    // Work not yet started is dropped: the game may already be gone.
    ~SimulatedCallbackThread();

    SimulatedCallbackThread(const SimulatedCallbackThread&) = delete;
    SimulatedCallbackThread& operator=(const SimulatedCallbackThread&) = delete;

    void post(std::function<void()> work);
    // Blocks until everything posted so far has run; returns at once on the thread itself.
    void waitUntilIdle();
    std::thread::id id() const { return thread_.get_id(); }

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last, so it starts after the rest exists
};

}  // namespace engine
