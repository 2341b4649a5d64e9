#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/ImageFillMethod.h"
#include "engine/draw/SpriteArt.h"
#include "engine/draw/SpriteShape.h"
#include "engine/math/Vec2.h"

namespace engine {

// A procedural picture filling its widget's rectangle. With a fill method
// only fillAmount of it shows: horizontal from the left (fillOrigin 1: from
// the right), vertical from the bottom (1: from the top), radial from the top
// going clockwise (fillOrigin 1, 2, 3 start at the right, bottom, left).
class Image : public Component {
public:
    Color color;
    SpriteShape shape = SpriteShape::rectangle;
    float cornerRadius = 24;  // canvas units
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;
    // Rings: the band's width as a fraction of the radius.
    float thickness = 0.25f;
    // Polygon corners as fractions of the rectangle, (0, 0) bottom left.
    std::vector<Vec2> points;
    ImageFillMethod fillMethod = ImageFillMethod::none;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Whether it catches the pointer (and so hides what lies beneath).
    bool raycastTarget = true;
    // Degrees per second of real time, clockwise; spinners keep turning while the game is frozen.
    float spinSpeed = 0;

    void setArt(const SpriteArt& art);
    SpriteArt art() const;

    void onFrame() override;

    void SetFillAmount(float amount) { fillAmount = amount; }
    void SetColor(const std::string& hex);
};

}  // namespace engine
