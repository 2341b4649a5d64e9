/*
 * Converts colours to and from hex text, reading digit pairs into floats from 0 to 1 and writing
 * all four channels back as lower-case pairs.
 */
#include "engine/math/Color.h"

#include <cstdio>

namespace engine {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> Color::parse(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha keeps its 1 when the text has only three pairs.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "80" gives 8 * 16 + 0 = 128, about 0.502.
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::toHex() const {
    // Nine characters and the terminating zero fill it exactly.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", r8(), g8(), b8(), a8());
    return buf;
}

}  // namespace engine
