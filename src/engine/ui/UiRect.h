#pragma once

#include "engine/math/Vec2.h"

namespace engine {

// An axis-aligned rectangle in canvas units (y up).
struct UiRect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;

    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }
    Vec2 center() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
    bool contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    bool operator==(const UiRect&) const = default;
};

}  // namespace engine
