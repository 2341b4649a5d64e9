#pragma once

#include "engine/math/Vec3.h"

namespace engine {

// Rotation as a unit quaternion. Euler angles are in degrees, applied
// z first, then x, then y, and read back in [0, 360).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

    static Quat identity() { return {}; }
    static Quat axisAngle(const Vec3& axis, float degrees);
    static Quat euler(const Vec3& degrees);
    static Quat euler(float xDeg, float yDeg, float zDeg) { return euler(Vec3{xDeg, yDeg, zDeg}); }
    static Quat slerp(const Quat& a, const Quat& b, float t);
    // Rotation that turns forward (+z) toward dir with up as near +y as possible.
    static Quat lookRotation(const Vec3& dir, const Vec3& up = {0, 1, 0});
    static float angle(const Quat& a, const Quat& b);  // degrees

    Quat operator*(const Quat& o) const;
    Vec3 operator*(const Vec3& v) const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;
    Vec3 eulerAngles() const;
    float dot(const Quat& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
};

}  // namespace engine
