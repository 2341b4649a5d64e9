/*
 * Registers the fields of SpriteArt under their names, the same members that applyArt() and
 * artOf() copy.
 */
#include "engine/draw/SpriteArt.h"

#include "engine/core/Registry.h"

PH_STRUCT_DESCRIBE(engine::SpriteArt) {
    using engine::SpriteArt;
    b.field("shape", &SpriteArt::shape);
    b.field("color", &SpriteArt::color);
    b.field("outlineColor", &SpriteArt::outlineColor);
    b.field("outlineWidth", &SpriteArt::outlineWidth);
    b.field("cornerRadius", &SpriteArt::cornerRadius);
    b.field("points", &SpriteArt::points);
}
