#pragma once

#include <vector>

#include "engine/ui/UiRect.h"
#include "engine/math/Vec2.h"

namespace engine {

// Small polygon helpers for procedural art.
class Polygon2D {
public:
    // Triangles (index triples) covering a simple polygon of either winding.
    static std::vector<int> triangulate(const std::vector<Vec2>& points);
    // The part of a polygon inside an axis-aligned rectangle.
    static std::vector<Vec2> clip(const std::vector<Vec2>& points, const UiRect& rect);
    static float signedArea(const std::vector<Vec2>& points);
    static bool convex(const std::vector<Vec2>& points);
    // Points along an ellipse arc, angles in degrees counter-clockwise from +x.
    static void appendArc(std::vector<Vec2>& out, Vec2 center, Vec2 radius, float fromDeg,
                          float toDeg, int segments);
    // Outline of a rounded rectangle (radius clamped to fit), counter-clockwise.
    static std::vector<Vec2> roundedRect(const UiRect& rect, float radius, int segmentsPerCorner);
    static std::vector<Vec2> ellipse(const UiRect& rect, int segments);
    static std::vector<Vec2> star(const UiRect& rect, int tips, float innerRatio);
};

}  // namespace engine
