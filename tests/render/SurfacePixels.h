/*
 * Reads single pixels of an SDL surface as plain ints and compares them with a wanted colour.
 * `pixel` gives the measured value, `over` works out the wanted one for a translucent layer, and
 * `near` judges the two and prints both on failure.
 */
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

// Reading and comparing the colours of a rendered picture.
struct Rgb {
    int r, g, b;
};

inline Rgb pixel(const SDL_Surface& s, int x, int y) {
    // The pitch counts bytes, padding included, so the row is found on a byte pointer and only
    // then read as 32-bit pixels.
    const auto* row = static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch;
    std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    std::uint8_t r, g, b;
    SDL_GetRGB(p, s.format, &r, &g, &b);
    return {r, g, b};
}

// Screen points are y up; surface rows go down.
inline Rgb pixel(const SDL_Surface& s, engine::Vec2 screenPoint) {
    // With a height of 400, y = 0 reads row 399 and y = 399 reads row 0.
    return pixel(s, static_cast<int>(screenPoint.x), s.h - 1 - static_cast<int>(screenPoint.y));
}

inline ::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 6) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << "," << got.g << "," << got.b << "), want (" << want.r << ","
           << want.g << "," << want.b << ")";
}

// `top` blended over an opaque `under`.
inline Rgb over(const engine::Color& top, Rgb under) {
    auto mix = [&](float c, int u) {
        // Red 1 at alpha 0.5 over 100 gives 127.5 + 50 = 177.5, rounded to 178.
        return static_cast<int>(std::lround(c * 255 * top.a + static_cast<float>(u) * (1 - top.a)));
    };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b)};
}
