/*
 * Fits the logical screen into a target and converts points both ways, using the scale and offsets
 * that fit() works out.
 */
#include "render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::fit(int targetWidth, int targetHeight, Vec2 logical) {
    Letterbox l;
    l.logical = logical;
    l.targetWidth = targetWidth;
    l.targetHeight = targetHeight;
    // An empty size keeps scale at 1, so toLogical() does not divide by zero.
    if (logical.x <= 0 || logical.y <= 0 || targetWidth <= 0 || targetHeight <= 0) return l;
    // 1280 x 720 in 1920 x 1200 gives min(1.5, 1.67) = 1.5 and y = 60.
    l.scale = std::min(static_cast<float>(targetWidth) / logical.x,
                       static_cast<float>(targetHeight) / logical.y);
    // Whole pixels, so bars and picture do not share a blended column.
    l.x = std::floor((static_cast<float>(targetWidth) - l.width()) / 2);
    l.y = std::floor((static_cast<float>(targetHeight) - l.height()) / 2);
    return l;
}

bool Letterbox::toLogical(float px, float py, Vec2& out) const {
    float lx = (px - x) / scale;
    float ly = logical.y - (py - y) / scale;
    // Even for a point on a bar, out receives the nearest picture point.
    out = {std::clamp(lx, 0.0f, logical.x), std::clamp(ly, 0.0f, logical.y)};
    return lx >= 0 && lx <= logical.x && ly >= 0 && ly <= logical.y;
}

Vec2 Letterbox::toTarget(Vec2 p) const {
    return {x + p.x * scale, y + (logical.y - p.y) * scale};
}

}  // namespace engine
