/*
 * Adds up the time the window spends hidden: a finished stretch is banked when the window shows
 * again, and a running one is measured against the clock on each query.
 */
#include "engine/device/AppVisibility.h"

#include <chrono>
#include <utility>

namespace engine {

void AppVisibility::setHidden(bool hidden) {
    // A repeated report must not restart the stretch or count twice: hidden at 10, hidden again at
    // 12 and shown at 15 gives 5 seconds and one hide.
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) {
        hiddenSince_ = now();
        ++timesHidden_;
    } else {
        hiddenBefore_ += now() - hiddenSince_;
    }
}

bool AppVisibility::hidden() {
    return hidden_;
}

double AppVisibility::hiddenSeconds() {
    return hiddenBefore_ + (hidden_ ? now() - hiddenSince_ : 0.0);
}

int AppVisibility::timesHidden() {
    return timesHidden_;
}

void AppVisibility::setClock(std::function<double()> clock) {
    clock_ = std::move(clock);
}

void AppVisibility::reset() {
    hidden_ = false;
    hiddenSince_ = 0.0;
    hiddenBefore_ = 0.0;
    timesHidden_ = 0;
    clock_ = nullptr;
}

double AppVisibility::now() {
    if (clock_) return clock_();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace engine
