#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/ImageFillMethod.h"
#include "engine/draw/SpriteShape.h"
#include "engine/ui/UiFrame.h"
#include "render/Affine2D.h"

namespace engine {

class Painter;

// One procedural picture to draw: a shape in a local rectangle (y up) with
// the map from local units to target pixels.
struct ShapeParams {
    SpriteShape shape = SpriteShape::rectangle;
    UiRect rect;
    float cornerRadius = 0;
    float thickness = 0.25f;
    const std::vector<Vec2>* points = nullptr;  // local units
    Color fill;
    Color outline;
    float outlineWidth = 0;
    ImageFillMethod fillMethod = ImageFillMethod::none;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
};

// Draws shapes with the cheapest primitive that is exact: cached pictures and
// plain rectangles when the map keeps axes straight, polygons otherwise.
class ShapeDrawer {
public:
    static void draw(Painter& painter, const ShapeParams& params, const Affine2D& toTarget);
    // The outline of a shape as a polygon in local units (rings: the outer edge).
    static std::vector<Vec2> outlineOf(const ShapeParams& params, const UiRect& rect, float radius);

private:
    static void drawAligned(Painter& p, const ShapeParams& s, const Affine2D& m, const UiRect& rect,
                            float radius, const Color& color);
    static void drawGeneral(Painter& p, const ShapeParams& s, const Affine2D& m, const UiRect& rect,
                            float radius, const Color& color, const UiRect* clip);
    static void drawRadial(Painter& p, const ShapeParams& s, const Affine2D& m);
    static void drawPin(Painter& p, const ShapeParams& s, const Affine2D& m, const UiRect* clip);
};

}  // namespace engine
