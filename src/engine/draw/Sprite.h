#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/draw/Drawable.h"
#include "engine/draw/SpriteArt.h"
#include "engine/draw/SpriteShape.h"
#include "engine/math/Vec2.h"

namespace engine {

// A procedural picture in the world, centred on its object and sized in world
// units before the object's scale. Clearing it leaves the object and its
// colliders in place but draws nothing.
class Sprite : public Drawable {
public:
    SpriteShape shape = SpriteShape::rectangle;
    Vec2 size{1, 1};
    Color color;
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;
    // Rounded rectangles; capsules round their short side fully.
    float cornerRadius = 0.1f;
    // Rings: the band's width as a fraction of the radius.
    float thickness = 0.25f;
    // Polygon corners in local units around the object's position.
    std::vector<Vec2> points;
    bool flipX = false;
    bool flipY = false;

    Vec2 extent() const override;

    void clear() { shape = SpriteShape::none; }
    bool cleared() const { return shape == SpriteShape::none; }
    void setArt(const SpriteArt& art);
    SpriteArt art() const;

    void SetColor(const std::string& hex);
    void SetFlipX(bool flip) { flipX = flip; }
    void Clear() { clear(); }
};

}  // namespace engine
