#pragma once

#include <functional>

namespace engine {

// Whether the application's window can be seen: hidden when minimised or moved to another
// desktop, as an app sent to the background is, unlike a window that only lost the focus to
// another one over it. The window driver reports it; anyone may ask how long the window has
// been out of sight. Main thread only.
class AppVisibility {
public:
    AppVisibility() = delete;

    static void setHidden(bool hidden);
    static bool hidden();
    // Seconds spent hidden since the start of the run, the current stretch included.
    static double hiddenSeconds();
    // How many times the window has been hidden.
    static int timesHidden();

    // Seconds on a steady clock; tests move it by hand. Empty: the steady clock.
    static void setClock(std::function<double()> clock);
    static bool hasOwnClock() { return static_cast<bool>(clock_); }
    static void reset();

private:
    static double now();

    static inline bool hidden_ = false;
    static inline double hiddenSince_ = 0.0;
    static inline double hiddenBefore_ = 0.0;
    static inline int timesHidden_ = 0;
    static inline std::function<double()> clock_;
};

}  // namespace engine
