/*
 * Names the four directions a slider can grow in and pairs each with its text form through
 * EnumNames.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/util/EnumNames.h"

namespace engine {

// Which way a slider's value grows across its rectangle.
enum class SliderDirection { leftToRight, rightToLeft, bottomToTop, topToBottom };

template <>
struct EnumNames<SliderDirection> {
    // The length is written out, so a new direction needs both a pair here and a larger count.
    static constexpr std::array<std::pair<SliderDirection, std::string_view>, 4> values{{
        {SliderDirection::leftToRight, "leftToRight"},
        {SliderDirection::rightToLeft, "rightToLeft"},
        {SliderDirection::bottomToTop, "bottomToTop"},
        {SliderDirection::topToBottom, "topToBottom"},
    }};
};

}  // namespace engine
