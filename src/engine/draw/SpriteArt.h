#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/core/Registry.h"
#include "engine/draw/SpriteShape.h"
#include "engine/math/Vec2.h"

namespace engine {

// A procedural picture as data can name it where the game keeps "sprites" to
// swap in (locked and unlocked level buttons, backgrounds).
struct SpriteArt {
    SpriteShape shape = SpriteShape::rectangle;
    Color color;
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;
    float cornerRadius = 0;
    std::vector<Vec2> points;
};

// Sprites and images carry the same picture fields; these copy them either way.
template <class Holder>
void applyArt(Holder& holder, const SpriteArt& a) {
    holder.shape = a.shape;
    holder.color = a.color;
    holder.outlineColor = a.outlineColor;
    holder.outlineWidth = a.outlineWidth;
    holder.cornerRadius = a.cornerRadius;
    holder.points = a.points;
}

template <class Holder>
SpriteArt artOf(const Holder& holder) {
    return {holder.shape,        holder.color,        holder.outlineColor,
            holder.outlineWidth, holder.cornerRadius, holder.points};
}

}  // namespace engine

PH_STRUCT_DECLARE(engine::SpriteArt);
