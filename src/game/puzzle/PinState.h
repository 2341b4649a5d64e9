#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/util/EnumNames.h"

// The state of a pin or slider. Data and other Parts rely on the numbers.
enum class PinState {
    CLOSE = 0,
    OPEN = 1,
    LOCK = 2,
};

inline constexpr std::array<std::pair<PinState, std::string_view>, 3> kPinStateNames{{
    {PinState::CLOSE, "CLOSE"},
    {PinState::OPEN, "OPEN"},
    {PinState::LOCK, "LOCK"},
}};

template <>
struct engine::EnumNames<PinState> {
    static constexpr const auto& values = kPinStateNames;
};

constexpr std::string_view toString(PinState value) {
    return engine::enumName(value);
}
