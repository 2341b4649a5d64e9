#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Keys of a desktop keyboard, for developer shortcuts. The window and scripts
// queue presses; a press reads as down for the whole of the next frame the
// current engine runs, then is forgotten. Letters ignore case. Main thread only.
class Keyboard {
public:
    Keyboard() = delete;

    static void pressKey(char key);
    static bool keyDownThisFrame(char key);
    // Forgets every queued press (a new engine, a test).
    static void clear();

private:
    // A press made during frame n, or between n and n + 1, belongs to frame n + 1.
    struct Press {
        char key;
        std::uint64_t frame;
    };
    static std::vector<Press>& presses();
    static std::uint64_t currentFrame();
    static void forgetOld(std::uint64_t now);
};

}  // namespace engine
