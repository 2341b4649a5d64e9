#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/util/EnumNames.h"

namespace engine {

// How an image shows only part of itself (loading bars, the spinner).
enum class ImageFillMethod { none, horizontal, vertical, radial };

template <>
struct EnumNames<ImageFillMethod> {
    static constexpr std::array<std::pair<ImageFillMethod, std::string_view>, 4> values{{
        {ImageFillMethod::none, "none"},
        {ImageFillMethod::horizontal, "horizontal"},
        {ImageFillMethod::vertical, "vertical"},
        {ImageFillMethod::radial, "radial"},
    }};
};

}  // namespace engine
