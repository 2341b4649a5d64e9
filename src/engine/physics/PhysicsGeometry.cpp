/*
 * Cuts outlines into convex pieces and turns paths into strips of quads. convexPieces cleans the
 * outline, rejects tiny areas and makes the winding counter-clockwise before anything else,
 * because the ear tests read a positive cross product as a convex corner. A convex outline then
 * goes to splitConvex, any other is clipped into triangles. Outlines with nothing usable give an
 * empty result.
 */
#include "engine/physics/PhysicsGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Below what the physics engine welds together.
constexpr float kWeld = 0.003f;
constexpr float kMinArea = 1e-5f;

float cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Removes corners that repeat their predecessor or lie on the line between their neighbours, such
// as (1, 0) between (0, 0) and (2, 0). The search restarts after each removal, since the
// neighbours have changed and the references are no longer valid.
void dropDegenerate(std::vector<Vec2>& pts) {
    bool changed = true;
    while (changed && pts.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            const Vec2& prev = pts[(i + pts.size() - 1) % pts.size()];
            const Vec2& cur = pts[i];
            const Vec2& next = pts[(i + 1) % pts.size()];
            float seg = (next - prev).length();
            bool repeated = (cur - prev).length() < kWeld;
            bool collinear = std::abs(cross(prev, cur, next)) <= 1e-6f * std::max(seg, 1.0f);
            if (repeated || collinear) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                break;
            }
        }
    }
}

// Expects a counter-clockwise triangle. Points on an edge count as inside, so a corner touching
// the cut blocks the ear.
bool pointInTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Splits a convex, counter-clockwise outline into fans of at most the allowed corners.
void splitConvex(const std::vector<Vec2>& pts, std::vector<std::vector<Vec2>>& out) {
    const int max = PhysicsGeometry::kMaxPieceCorners;
    if (static_cast<int>(pts.size()) <= max) {
        out.push_back(pts);
        return;
    }
    // Each fan starts at pts[0] and takes up the last corner of the one before, so no gap is left.
    // With 10 corners and a max of 8, the pieces are 0..7 and 0, 7, 8, 9. A max below 3 would
    // never advance start.
    std::size_t start = 1;
    while (start + 1 < pts.size()) {
        std::vector<Vec2> piece{pts[0]};
        for (std::size_t i = start; i < pts.size() && static_cast<int>(piece.size()) < max; ++i)
            piece.push_back(pts[i]);
        start += piece.size() - 2;
        out.push_back(std::move(piece));
    }
}

}  // namespace

float PhysicsGeometry::signedArea(const std::vector<Vec2>& pts) {
    float a = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Vec2& p = pts[i];
        const Vec2& q = pts[(i + 1) % pts.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5f;
}

// Accepts either winding, as all turns need only share the sign of the first real one. Nearly
// straight corners are skipped, and an outline of nothing else is not convex.
bool PhysicsGeometry::isConvex(const std::vector<Vec2>& pts) {
    if (pts.size() < 3) return false;
    float sign = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        float c = cross(pts[i], pts[(i + 1) % pts.size()], pts[(i + 2) % pts.size()]);
        if (std::abs(c) < 1e-9f) continue;
        if (sign == 0)
            sign = c;
        else if ((c > 0) != (sign > 0))
            return false;
    }
    return sign != 0;
}

std::vector<std::vector<Vec2>> PhysicsGeometry::convexPieces(std::vector<Vec2> pts) {
    std::vector<std::vector<Vec2>> out;
    dropDegenerate(pts);
    if (pts.size() < 3 || std::abs(signedArea(pts)) < kMinArea) return out;
    if (signedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    if (isConvex(pts)) {
        splitConvex(pts, out);
        return out;
    }
    // Ear clipping; every ear is a triangle.
    std::vector<Vec2> rest = pts;
    int guard = static_cast<int>(rest.size()) * static_cast<int>(rest.size());
    while (rest.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            const Vec2& a = rest[(i + rest.size() - 1) % rest.size()];
            const Vec2& b = rest[i];
            const Vec2& c = rest[(i + 1) % rest.size()];
            if (cross(a, b, c) <= 0) continue;
            bool inside = false;
            for (std::size_t j = 0; j < rest.size() && !inside; ++j) {
                const Vec2& p = rest[j];
                // Compared by position, so another corner lying at the same place as one of the
                // ear's does not block it.
                if (p == a || p == b || p == c) continue;
                inside = pointInTriangle(p, a, b, c);
            }
            if (inside) continue;
            // A sliver is still cut from the outline but not kept as a piece, so clipping can go
            // on.
            if (std::abs(cross(a, b, c)) * 0.5f >= kMinArea) out.push_back({a, b, c});
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // A self-crossing outline has no ear left: keep what was found.
        if (!clipped) break;
    }
    if (rest.size() == 3 && std::abs(signedArea(rest)) >= kMinArea) out.push_back(rest);
    return out;
}

std::vector<std::vector<Vec2>> PhysicsGeometry::thickPath(const std::vector<Vec2>& path,
                                                          float thickness, bool loop) {
    std::vector<std::vector<Vec2>> out;
    if (path.size() < 2 || thickness <= 0) return out;
    // The closing segment needs three points; with two it would run back along the same line and
    // add a strip on the other side.
    const std::size_t segments = loop && path.size() > 2 ? path.size() : path.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const Vec2& a = path[i];
        const Vec2& b = path[(i + 1) % path.size()];
        Vec2 d = b - a;
        float len = d.length();
        if (len < kWeld) continue;
        // The strip lies to the right of the direction of travel, with the path as its edge: from
        // (0, 0) to (2, 0) with thickness 0.5, n is (0, -0.5). This corner order is
        // counter-clockwise.
        Vec2 n = Vec2{d.y, -d.x} * (thickness / len);
        out.push_back({a, a + n, b + n, b});
    }
    return out;
}

}  // namespace engine
