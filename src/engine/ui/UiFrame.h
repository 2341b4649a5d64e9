#pragma once

#include <cmath>
#include <numbers>

#include "engine/ui/UiRect.h"
#include "engine/math/Vec2.h"

namespace engine {

// Where a widget sits on its canvas: a rectangle around its pivot, scaled and
// then turned about the pivot, which lies at origin.
struct UiFrame {
    Vec2 origin;
    float angle = 0;  // degrees, counter-clockwise
    Vec2 scale{1, 1};
    UiRect rect;  // relative to the pivot, before scale and turn

    Vec2 toCanvas(Vec2 local) const {
        Vec2 s{local.x * scale.x, local.y * scale.y};
        float a = angle * std::numbers::pi_v<float> / 180;
        float c = std::cos(a), n = std::sin(a);
        return {origin.x + s.x * c - s.y * n, origin.y + s.x * n + s.y * c};
    }
    Vec2 toLocal(Vec2 canvas) const {
        Vec2 d = canvas - origin;
        float a = -angle * std::numbers::pi_v<float> / 180;
        float c = std::cos(a), n = std::sin(a);
        Vec2 r{d.x * c - d.y * n, d.x * n + d.y * c};
        return {scale.x != 0 ? r.x / scale.x : 0, scale.y != 0 ? r.y / scale.y : 0};
    }
    bool contains(Vec2 canvasPoint) const {
        if (scale.x == 0 || scale.y == 0) return false;
        return rect.contains(toLocal(canvasPoint));
    }
    Vec2 center() const { return toCanvas(rect.center()); }
    // On-canvas size, scale applied.
    Vec2 size() const {
        return {rect.width() * std::abs(scale.x), rect.height() * std::abs(scale.y)};
    }
    bool rotated() const {
        float a = std::fmod(std::abs(angle), 360.0f);
        return a > 0.01f && a < 359.99f;
    }
};

}  // namespace engine
