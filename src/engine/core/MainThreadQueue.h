#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed from service threads to the main loop. The frame loop drains it
// once per frame, so a posted callback runs in the next frame on the main thread.
class MainThreadQueue {
public:
    static void post(std::function<void()> work);
    // Runs what was posted before this call; work posted while draining waits a frame.
    static void drain();
    static void clear();
    static std::size_t pending();
};

}  // namespace engine
