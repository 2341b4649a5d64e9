#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/util/EnumNames.h"

namespace engine {

// The look of a drawn character.
enum class FigureStyle {
    woman,  // bun, glasses, long skirt
    boy,    // cap
    girl,   // pigtails
    gorilla,
    oldMan,   // bald with tufts, moustache, cardigan, stick
    toddler,  // big head, curl, romper
};

template <>
struct EnumNames<FigureStyle> {
    static constexpr std::array<std::pair<FigureStyle, std::string_view>, 6> values{{
        {FigureStyle::woman, "woman"},
        {FigureStyle::boy, "boy"},
        {FigureStyle::girl, "girl"},
        {FigureStyle::gorilla, "gorilla"},
        {FigureStyle::oldMan, "oldMan"},
        {FigureStyle::toddler, "toddler"},
    }};
};

}  // namespace engine
