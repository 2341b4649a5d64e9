/*
 * Produces and cuts plain lists of points for drawing. Outlines are sampled from arcs or spokes,
 * an outline can be trimmed to a rectangle, and triangulation turns one into index triples. No
 * state is kept between calls: results are returned by value or appended to the caller's vector.
 * Orientation ties the parts together, since a positive cross product means a left turn with y up,
 * the area carries the same sign, and ear clipping relies on it to tell outward corners from
 * inward ones.
 */
#include "render/Polygon2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Twice the signed area of triangle o, a, b. With o (0,0), a (1,0), b (0,1) it gives 1, and
// swapping a and b gives -1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so a vertex that merely
// touches a candidate ear blocks it.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// One Sutherland-Hodgman pass against a single border. It starts from the last point so the
// closing edge is tested too. cut runs only when prev and cur lie on different sides, which keeps
// the divisors in clip's lerpX and lerpY from being zero.
template <class Inside, class Cut>
std::vector<Vec2> clipEdge(const std::vector<Vec2>& in, Inside inside, Cut cut) {
    std::vector<Vec2> out;
    if (in.empty()) return out;
    out.reserve(in.size() + 4);
    Vec2 prev = in.back();
    bool prevIn = inside(prev);
    for (const Vec2& cur : in) {
        bool curIn = inside(cur);
        if (curIn != prevIn) out.push_back(cut(prev, cur));
        if (curIn) out.push_back(cur);
        prev = cur;
        prevIn = curIn;
    }
    return out;
}

}  // namespace

// Shoelace sum: a counter-clockwise unit square gives 1, a clockwise one -1, and an empty list 0.
float Polygon2D::signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

bool Polygon2D::convex(const std::vector<Vec2>& p) {
    std::size_t n = p.size();
    if (n < 4) return true;
    int sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        float c = cross(p[i], p[(i + 1) % n], p[(i + 2) % n]);
        // A straight corner or a repeated point has no turn direction, so it must not set or
        // contradict the sign.
        if (std::abs(c) < 1e-9f) continue;
        int s = c > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

std::vector<int> Polygon2D::triangulate(const std::vector<Vec2>& points) {
    std::vector<int> tris;
    int n = static_cast<int>(points.size());
    if (n < 3) return tris;
    if (convex(points)) {
        // A fan from point 0 gives n - 2 triangles, so a square becomes 0,1,2 and 0,2,3. These
        // keep the input's winding.
        for (int i = 1; i + 1 < n; ++i) tris.insert(tris.end(), {0, i, i + 1});
        return tris;
    }
    // Ear clipping on a counter-clockwise copy of the indices.
    std::vector<int> idx(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) idx[static_cast<std::size_t>(i)] = i;
    // Only the indices are reversed, so the triples still refer to the caller's own point order.
    if (signedArea(points) < 0) std::reverse(idx.begin(), idx.end());
    std::size_t guard = 0;
    while (idx.size() > 3 && guard++ < points.size() * points.size()) {
        bool clipped = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i],
                ic = idx[(i + 1) % idx.size()];
            Vec2 a = points[static_cast<std::size_t>(ia)], b = points[static_cast<std::size_t>(ib)],
                 c = points[static_cast<std::size_t>(ic)];
            // An inward or flat corner cannot be an ear.
            if (cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (int j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                if (insideTriangle(points[static_cast<std::size_t>(j)], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            tris.insert(tris.end(), {ia, ib, ic});
            // Only the ear's tip leaves the outline. The scan then starts over, because both
            // neighbours now have different corners.
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // A self-touching outline has no clean ear left: fan what remains.
        if (!clipped) break;
    }
    // Normally three indices are left and this adds the last triangle.
    for (std::size_t i = 1; i + 1 < idx.size(); ++i)
        tris.insert(tris.end(), {idx[0], idx[i], idx[i + 1]});
    return tris;
}

std::vector<Vec2> Polygon2D::clip(const std::vector<Vec2>& p, const UiRect& r) {
    // The cut coordinate is set to the border value itself, so rounding cannot push it back
    // outside.
    auto lerpX = [](Vec2 a, Vec2 b, float x) {
        float t = (x - a.x) / (b.x - a.x);
        return Vec2{x, a.y + (b.y - a.y) * t};
    };
    auto lerpY = [](Vec2 a, Vec2 b, float y) {
        float t = (y - a.y) / (b.y - a.y);
        return Vec2{a.x + (b.x - a.x) * t, y};
    };
    std::vector<Vec2> out = clipEdge(
        p, [&](Vec2 v) { return v.x >= r.xMin; },
        [&](Vec2 a, Vec2 b) { return lerpX(a, b, r.xMin); });
    out = clipEdge(
        out, [&](Vec2 v) { return v.x <= r.xMax; },
        [&](Vec2 a, Vec2 b) { return lerpX(a, b, r.xMax); });
    out = clipEdge(
        out, [&](Vec2 v) { return v.y >= r.yMin; },
        [&](Vec2 a, Vec2 b) { return lerpY(a, b, r.yMin); });
    out = clipEdge(
        out, [&](Vec2 v) { return v.y <= r.yMax; },
        [&](Vec2 a, Vec2 b) { return lerpY(a, b, r.yMax); });
    return out;
}

// Appends segments + 1 points with both ends included: 0 to 90 degrees in two segments gives 0, 45
// and 90.
void Polygon2D::appendArc(std::vector<Vec2>& out, Vec2 c, Vec2 r, float fromDeg, float toDeg,
                          int segments) {
    segments = std::max(1, segments);
    for (int i = 0; i <= segments; ++i) {
        float t =
            fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(segments);
        float a = t * std::numbers::pi_v<float> / 180;
        out.push_back({c.x + r.x * std::cos(a), c.y + r.y * std::sin(a)});
    }
}

std::vector<Vec2> Polygon2D::roundedRect(const UiRect& rect, float radius, int seg) {
    // A 10 by 4 rectangle with radius 5 gets 2. The rectangle must not be inverted, as std::clamp
    // needs its upper limit to be no less than the lower.
    float rad = std::clamp(radius, 0.0f, std::min(rect.width(), rect.height()) / 2);
    std::vector<Vec2> out;
    if (rad <= 0)
        return {{rect.xMin, rect.yMin},
                {rect.xMax, rect.yMin},
                {rect.xMax, rect.yMax},
                {rect.xMin, rect.yMax}};
    // Each arc starts at the angle where the previous one ended, so joining the arcs makes the
    // straight sides.
    appendArc(out, {rect.xMax - rad, rect.yMin + rad}, {rad, rad}, -90, 0, seg);
    appendArc(out, {rect.xMax - rad, rect.yMax - rad}, {rad, rad}, 0, 90, seg);
    appendArc(out, {rect.xMin + rad, rect.yMax - rad}, {rad, rad}, 90, 180, seg);
    appendArc(out, {rect.xMin + rad, rect.yMin + rad}, {rad, rad}, 180, 270, seg);
    return out;
}

std::vector<Vec2> Polygon2D::ellipse(const UiRect& rect, int segments) {
    std::vector<Vec2> out;
    appendArc(out, rect.center(), {rect.width() / 2, rect.height() / 2}, 0, 360, segments);
    // The point at 360 degrees repeats the one at 0.
    out.pop_back();
    return out;
}

std::vector<Vec2> Polygon2D::star(const UiRect& rect, int tips, float innerRatio) {
    std::vector<Vec2> out;
    Vec2 c = rect.center();
    Vec2 r{rect.width() / 2, rect.height() / 2};
    for (int i = 0; i < tips * 2; ++i) {
        // The first tip points straight up. Five tips give ten points 36 degrees apart, with the
        // odd ones drawn in by innerRatio.
        float a = (90 + 180.0f * static_cast<float>(i) / static_cast<float>(tips)) *
                  std::numbers::pi_v<float> / 180;
        float k = i % 2 ? innerRatio : 1;
        out.push_back({c.x + r.x * k * std::cos(a), c.y + r.y * k * std::sin(a)});
    }
    return out;
}

}  // namespace engine
