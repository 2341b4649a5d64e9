/*
 * Float vector arithmetic by value; the compound operators, length, distance and lerp are built on
 * the basic operators and dot, so a change there reaches them too.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float ax, float ay, float az = 0) : x(ax), y(ay), z(az) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    // Compares components exactly, with no tolerance: a rounding difference makes two vectors
    // unequal.
    constexpr bool operator==(const Vec3&) const = default;

    constexpr Vec3 scaled(const Vec3& o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr float dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vec3 cross(const Vec3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    float length() const { return std::sqrt(dot(*this)); }
    Vec3 normalized() const {
        // A length of 1e-6 or less, or NaN, gives the zero vector instead of a division by almost
        // nothing, so callers can't count on unit length.
        float l = length();
        return l > 1e-6f ? *this / l : Vec3{};
    }
    static float distance(const Vec3& a, const Vec3& b) { return (a - b).length(); }
    // t is not clamped: from 2 to 6, t = 1.5 gives 2 + 4 * 1.5 = 8.
    static constexpr Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
};

}  // namespace engine
