/*
 * Holds a colour as four floats, opaque white by default, with exact comparison and conversion to
 * bytes.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr bool operator==(const Color&) const = default;

    // "#rrggbb" or "#rrggbbaa"; nothing for anything else.
    static std::optional<Color> parse(std::string_view text);
    std::string toHex() const;
    std::uint8_t r8() const { return to8(r); }
    std::uint8_t g8() const { return to8(g); }
    std::uint8_t b8() const { return to8(b); }
    std::uint8_t a8() const { return to8(a); }

private:
    // Clamps to 0..1, then adds a half so that the cast rounds to nearest: 0.5 gives 128, 1.7
    // gives 255.
    static std::uint8_t to8(float v) {
        float c = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
    }
};

}  // namespace engine
