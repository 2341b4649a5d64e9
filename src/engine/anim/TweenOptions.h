#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/util/EnumNames.h"

namespace engine {

// Whether a tween drives the world values or the values relative to the parent.
enum class TweenSpace { World, Local };

// What a looping tween does at the end of each pass.
enum class TweenLoop { Restart, Yoyo };

// Shakes per second when the caller names none.
inline constexpr float kDefaultShakeFrequency = 10.0f;

template <>
struct EnumNames<TweenSpace> {
    static constexpr std::array<std::pair<TweenSpace, std::string_view>, 2> values{{
        {TweenSpace::World, "world"},
        {TweenSpace::Local, "local"},
    }};
};

template <>
struct EnumNames<TweenLoop> {
    static constexpr std::array<std::pair<TweenLoop, std::string_view>, 2> values{{
        {TweenLoop::Restart, "restart"},
        {TweenLoop::Yoyo, "yoyo"},
    }};
};

}  // namespace engine
