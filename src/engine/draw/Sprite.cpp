/*
 * Measures and recolours a procedural picture and registers its fields. Art is copied in and out
 * by the shared templates, which leave size, thickness and the flips alone.
 */
#include "engine/draw/Sprite.h"

#include <algorithm>

#include "engine/util/Log.h"
#include "engine/core/Registry.h"

namespace engine {

Vec2 Sprite::extent() const {
    if (shape != SpriteShape::polygon || points.empty()) return size;
    // Starting from zero keeps the origin inside the bounds. Corners from x -1 to 3 give a width
    // of 6, twice the farther side, and not 4.
    float lo = 0, hi = 0, bottom = 0, top = 0;
    for (const Vec2& p : points) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    // Symmetric about the origin, since the polygon is drawn around it.
    return {2 * std::max(-lo, hi), 2 * std::max(-bottom, top)};
}

void Sprite::setArt(const SpriteArt& a) {
    applyArt(*this, a);
}

SpriteArt Sprite::art() const {
    return artOf(*this);
}

void Sprite::SetColor(const std::string& hex) {
    // Text that does not parse leaves the colour as it was and logs the object's path, so the
    // faulty sprite can be found.
    if (auto c = Color::parse(hex))
        color = *c;
    else
        Log::warning("Sprite on '" + object().path() + "': not a colour: " + hex);
}

PH_COMPONENT(Sprite) {
    t.inherit<Drawable>();
    t.field("shape", &Sprite::shape);
    t.field("size", &Sprite::size);
    t.field("color", &Sprite::color);
    t.field("outlineColor", &Sprite::outlineColor);
    t.field("outlineWidth", &Sprite::outlineWidth);
    t.field("cornerRadius", &Sprite::cornerRadius);
    t.field("thickness", &Sprite::thickness);
    t.field("points", &Sprite::points);
    t.field("flipX", &Sprite::flipX);
    t.field("flipY", &Sprite::flipY);
    t.op("SetColor", &Sprite::SetColor);
    t.op("SetFlipX", &Sprite::SetFlipX);
    t.op("Clear", &Sprite::Clear);
}

}  // namespace engine
