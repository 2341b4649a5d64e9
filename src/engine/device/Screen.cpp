#include "engine/device/Screen.h"

#include <atomic>

namespace engine {
namespace {
// The window may learn of a resize on its own thread.
std::atomic<int> gWidth{Screen::kDefaultWidth};
std::atomic<int> gHeight{Screen::kDefaultHeight};
}  // namespace

int Screen::width() {
    return gWidth.load(std::memory_order_relaxed);
}

int Screen::height() {
    return gHeight.load(std::memory_order_relaxed);
}

Vec2 Screen::size() {
    return {static_cast<float>(width()), static_cast<float>(height())};
}

float Screen::aspect() {
    return static_cast<float>(width()) / static_cast<float>(height());
}

void Screen::setSize(int w, int h) {
    gWidth.store(w < 1 ? 1 : w, std::memory_order_relaxed);
    gHeight.store(h < 1 ? 1 : h, std::memory_order_relaxed);
}

}  // namespace engine
