#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/util/EnumNames.h"

namespace engine {

// The procedural pictures a sprite or an image can show; none draws nothing.
enum class SpriteShape {
    none,
    rectangle,
    roundedRectangle,
    circle,
    capsule,
    polygon,
    pin,
    star,
    triangle,
    ring,
    // Particles drawn as the material: joined liquid, glowing lava, a soft
    // halo, a flickering flame, a spinning coin.
    liquid,
    lava,
    glow,
    flame,
    coin,
};

template <>
struct EnumNames<SpriteShape> {
    static constexpr std::array<std::pair<SpriteShape, std::string_view>, 15> values{{
        {SpriteShape::none, "none"},
        {SpriteShape::rectangle, "rectangle"},
        {SpriteShape::roundedRectangle, "roundedRectangle"},
        {SpriteShape::circle, "circle"},
        {SpriteShape::capsule, "capsule"},
        {SpriteShape::polygon, "polygon"},
        {SpriteShape::pin, "pin"},
        {SpriteShape::star, "star"},
        {SpriteShape::triangle, "triangle"},
        {SpriteShape::ring, "ring"},
        {SpriteShape::liquid, "liquid"},
        {SpriteShape::lava, "lava"},
        {SpriteShape::glow, "glow"},
        {SpriteShape::flame, "flame"},
        {SpriteShape::coin, "coin"},
    }};
};

}  // namespace engine
