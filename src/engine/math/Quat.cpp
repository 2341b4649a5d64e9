/*
 * Builds, combines, blends and takes apart rotation quaternions, with degrees at the interface and
 * radians inside. euler multiplies three axisAngle rotations in the order that eulerAngles undoes.
 * lookRotation and the small-angle branch of slerp finish through normalized, which falls back to
 * the identity when the length is near zero.
 */
#include "engine/math/Quat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

float wrap360(float deg) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Rounding noise near a full turn reads as zero.
    if (r >= 359.9995f) r = 0.0f;
    return r;
}

}  // namespace

Quat Quat::axisAngle(const Vec3& axis, float degrees) {
    Vec3 n = axis.normalized();
    // A quaternion stores half the angle: 90 degrees about y gives roughly (0, 0.707, 0, 0.707).
    float half = degrees * kDeg * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(const Vec3& d) {
    // The rightmost factor acts on a vector first, so swapping factors changes the result and
    // breaks the match with eulerAngles.
    return axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z);
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(const Vec3& v) const {
    Vec3 u{x, y, z};
    // Rotates without building a matrix; this short form holds only for a unit quaternion.
    Vec3 t = u.cross(v) * 2.0f;
    return v + t * w + u.cross(t);
}

Quat Quat::normalized() const {
    float l = std::sqrt(dot(*this));
    if (l < 1e-9f) return {};
    return {x / l, y / l, z / l, w / l};
}

Vec3 Quat::eulerAngles() const {
    // Inverse of q = Ry * Rx * Rz.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the value just past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ax, ay, az;
    // With x near 90 or -90 degrees, the y and z turns share one axis and cannot be told apart, so
    // z is set to 0 and y carries the whole turn.
    if (std::abs(sinX) > 0.9999f) {
        ax = std::copysign(90.0f, sinX);
        ay = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) / kDeg;
        az = 0;
    } else {
        ax = std::asin(sinX) / kDeg;
        ay = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) / kDeg;
        az = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) / kDeg;
    }
    return {wrap360(ax), wrap360(ay), wrap360(az)};
}

Quat Quat::slerp(const Quat& a, const Quat& bIn, float t) {
    Quat b = bIn;
    float d = a.dot(b);
    // q and -q are the same rotation; flipping one end makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches 0 and the weights below would divide by it,
    // so a straight blend, normalised, stands in.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quat Quat::lookRotation(const Vec3& dirIn, const Vec3& upIn) {
    Vec3 f = dirIn.normalized();
    if (f.length() < 1e-6f) return {};
    Vec3 r = upIn.cross(f).normalized();
    // With the default up, a direction along +y or -y leaves no cross product, so x serves as the
    // right axis.
    if (r.length() < 1e-6f) r = Vec3{1, 0, 0};
    Vec3 u = f.cross(r);
    // Rotation matrix columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch takes its root from a component that is large enough to divide by. The identity
    // has trace 3, so s is 4 and w is 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

float Quat::angle(const Quat& a, const Quat& b) {
    // The absolute value treats q and -q as equal, and the cap keeps rounding from taking acos out
    // of its domain.
    float d = std::min(std::abs(a.dot(b)), 1.0f);
    return 2.0f * std::acos(d) / kDeg;
}

}  // namespace engine
