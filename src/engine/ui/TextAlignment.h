/*
 * Lays out nine text positions as a grid of three rows by three columns, so that plain arithmetic
 * on the enumerator splits it into a column and a row.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/util/EnumNames.h"

namespace engine {

// Where a text sits in its rectangle.
enum class TextAlignment {
    // The order matters: rows from top to bottom, each from left to right, counting from 0.
    // Reordering breaks horizontalOf and verticalOf.
    upperLeft,
    upperCenter,
    upperRight,
    middleLeft,
    middleCenter,
    middleRight,
    lowerLeft,
    lowerCenter,
    lowerRight,
};

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array<std::pair<TextAlignment, std::string_view>, 9> values{{
        {TextAlignment::upperLeft, "upperLeft"},
        {TextAlignment::upperCenter, "upperCenter"},
        {TextAlignment::upperRight, "upperRight"},
        {TextAlignment::middleLeft, "middleLeft"},
        {TextAlignment::middleCenter, "middleCenter"},
        {TextAlignment::middleRight, "middleRight"},
        {TextAlignment::lowerLeft, "lowerLeft"},
        {TextAlignment::lowerCenter, "lowerCenter"},
        {TextAlignment::lowerRight, "lowerRight"},
    }};
};

// 0 left, 1 centre, 2 right.
constexpr int horizontalOf(TextAlignment a) {
    // middleRight is 5, and 5 % 3 = 2, right.
    return static_cast<int>(a) % 3;
}
// 0 top, 1 middle, 2 bottom.
constexpr int verticalOf(TextAlignment a) {
    // For the same 5, 5 / 3 = 1, middle.
    return static_cast<int>(a) / 3;
}

}  // namespace engine
