#pragma once

#include <cmath>
#include <numbers>

#include "engine/math/Vec2.h"

namespace engine {

// A 2D affine map p -> (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Maps a direction (no translation).
    Vec2 applyLinear(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    static Affine2D translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2D scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2D rotation(float degrees) {
        float r = degrees * std::numbers::pi_v<float> / 180;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // No turn or shear: axes stay parallel to the target's.
    bool axisAligned() const {
        const float eps = 1e-4f * (std::abs(a) + std::abs(d) + 1e-6f);
        return std::abs(b) <= eps && std::abs(c) <= eps;
    }
    // Turns a circle into a circle (a turn with uniform scale, maybe mirrored).
    bool conformal() const {
        float sx = std::hypot(a, b), sy = std::hypot(c, d);
        float dot = a * c + b * d;
        return std::abs(sx - sy) <= 1e-3f * (sx + sy) && std::abs(dot) <= 1e-3f * sx * sy;
    }
    float scaleX() const { return std::hypot(a, b); }
    float scaleY() const { return std::hypot(c, d); }
    float determinant() const { return a * d - b * c; }
};

}  // namespace engine
