#pragma once

#include "engine/math/Vec2.h"

namespace engine {

// The size of the screen in pixels, set by the window or the headless driver.
// Screen points have their origin at the bottom left with y pointing up.
class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int width();
    static int height();
    static Vec2 size();
    // Width over height.
    static float aspect();
    // Sizes below one pixel are taken as one.
    static void setSize(int width, int height);
};

}  // namespace engine
