#include "render/Painter.h"

#include "engine/math/Saturate.h"

#include <algorithm>
#include <cmath>

#include "render/Polygon2D.h"

namespace engine {
namespace {

Uint8 to8(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color sdlColor(const Color& c) {
    return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

bool invisible(const Color& c) {
    return c.a <= 0.5f / 255;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer)
    : renderer_(renderer), shapes_(renderer), fonts_(renderer) {}

void Painter::setDrawColor(const Color& color) {
    SDL_Color c = sdlColor(color);
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
}

void Painter::clear(const Color& color) {
    SDL_Color c = sdlColor(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
}

void Painter::fillRect(float x0, float y0, float x1, float y1, const Color& color) {
    if (invisible(color) || clippedAway()) return;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    // Whole pixels, so that rectangles laid side by side neither gap nor overlap.
    SDL_Rect r{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
    r.w = static_cast<int>(std::lround(x1)) - r.x;
    r.h = static_cast<int>(std::lround(y1)) - r.y;
    if (r.w <= 0 || r.h <= 0) return;
    setDrawColor(color);
    SDL_RenderFillRect(renderer_, &r);
    ++counts_.fills;
}

void Painter::drawTexture(SDL_Texture* texture, const SDL_FRect& dst, const Color& tint,
                          double angle, const SDL_FPoint* center, SDL_RendererFlip flip) {
    if (!texture || invisible(tint) || clippedAway()) return;
    SDL_Color c = sdlColor(tint);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    if (angle == 0 && flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    else
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, center, flip);
    ++counts_.textures;
}

void Painter::fillEllipse(float x0, float y0, float x1, float y1, const Color& color) {
    if (invisible(color) || clippedAway()) return;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    float w = x1 - x0, h = y1 - y0;
    if (w < 0.5f || h < 0.5f) return;
    // The cached picture is bounded; a larger ellipse is drawn scaled from it.
    constexpr int kMaxSide = 4096;
    int iw = engine::saturatingInt(std::round(w), 1, kMaxSide);
    int ih = engine::saturatingInt(std::round(h), 1, kMaxSide);
    SDL_Texture* t = shapes_.ellipse(ShapeCache::bucket(std::max(1, iw)),
                                     ShapeCache::bucket(std::max(1, ih)), sdlColor(color));
    // Snapped to whole pixels when the size is exact, so the cached picture is copied unscaled.
    const bool exact =
        static_cast<float>(iw) == std::round(w) && static_cast<float>(ih) == std::round(h);
    SDL_FRect dst = exact ? SDL_FRect{std::round(x0 + (w - static_cast<float>(iw)) / 2),
                                      std::round(y0 + (h - static_cast<float>(ih)) / 2),
                                      static_cast<float>(iw), static_cast<float>(ih)}
                          : SDL_FRect{x0, y0, w, h};
    drawTexture(t, dst, Color{1, 1, 1, 1});
}

void Painter::fillRoundedRect(float x0, float y0, float x1, float y1, float rx, float ry,
                              const Color& color) {
    if (invisible(color) || clippedAway()) return;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    x0 = std::round(x0), y0 = std::round(y0), x1 = std::round(x1), y1 = std::round(y1);
    float w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    int r = static_cast<int>(std::min(std::lround(std::max(0.0f, std::min(rx, ry))),
                                      std::lround(std::floor(std::min(w, h) / 2))));
    if (r < 1) {
        fillRect(x0, y0, x1, y1, color);
        return;
    }
    if (color.a < 1) {
        // Slices would overlap their edges when blended; one polygon does not.
        UiRect box{x0, y0, x1, y1};
        fillPolygon(Polygon2D::roundedRect(box, static_cast<float>(r), 6), color);
        return;
    }
    // Nine slices: four quarter circles from one cached circle, three bands.
    SDL_Texture* t = shapes_.ellipse(2 * r, 2 * r, sdlColor(color));
    if (!t) return;
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    float fr = static_cast<float>(r);
    const SDL_Rect src[4] = {{0, 0, r, r}, {r, 0, r, r}, {0, r, r, r}, {r, r, r, r}};
    const SDL_FRect dst[4] = {
        {x0, y0, fr, fr}, {x1 - fr, y0, fr, fr}, {x0, y1 - fr, fr, fr}, {x1 - fr, y1 - fr, fr, fr}};
    for (int i = 0; i < 4; ++i) SDL_RenderCopyF(renderer_, t, &src[i], &dst[i]);
    counts_.textures += 4;
    fillRect(x0 + fr, y0, x1 - fr, y0 + fr, color);
    fillRect(x0, y0 + fr, x1, y1 - fr, color);
    fillRect(x0 + fr, y1 - fr, x1 - fr, y1, color);
}

void Painter::fillTriangles(const std::vector<Vec2>& points, const std::vector<int>& indices,
                            const Color& color) {
    if (invisible(color) || clippedAway() || indices.size() < 3) return;
    SDL_Color c = sdlColor(color);
    vertices_.clear();
    vertices_.reserve(points.size());
    for (const Vec2& p : points) vertices_.push_back({{p.x, p.y}, c, {0, 0}});
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices.data(), static_cast<int>(indices.size()));
    counts_.triangles += static_cast<int>(indices.size() / 3);
}

void Painter::fillPolygon(const std::vector<Vec2>& points, const Color& color) {
    if (points.size() < 3 || invisible(color) || clippedAway()) return;
    fillTriangles(points, Polygon2D::triangulate(points), color);
    if (smoothEdges) fillFringe(points, color);
}

// A strip one pixel wide along the outside of the outline, its colour fading from the
// polygon's to nothing, so a slanted edge reads as smooth as the cached circles do.
void Painter::fillFringe(const std::vector<Vec2>& points, const Color& color) {
    constexpr float kWidth = 1.0f;
    constexpr float kMaxMiter = 2.0f;  // a sharp corner's fringe stops short of a spike
    constexpr float kPiece = 12.0f;    // pixels of edge a fringe triangle pair covers
    constexpr float kSmallestSmoothed = 150.0f;  // square pixels
    constexpr float kShortestSmoothed = 3.0f;    // pixels of edge
    const std::size_t n = points.size();
    float area = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2& a = points[i];
        const Vec2& b = points[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    // A small shape's steps are too few to see, and the fringe would cost it more than its fill.
    if (std::abs(area) < 2 * kSmallestSmoothed) return;
    const float side = area > 0 ? 1.0f : -1.0f;
    // Outward unit normal of the edge from i to i + 1 (y down).
    auto normal = [&](std::size_t i) {
        Vec2 d = points[(i + 1) % n] - points[i];
        float len = d.length();
        return len > 1e-6f ? Vec2{d.y / len * side, -d.x / len * side} : Vec2{0, 0};
    };
    SDL_Color inner = sdlColor(color), outer = inner;
    outer.a = 0;
    // Where each corner's fringe reaches, along the miter of its two edges.
    std::vector<Vec2> offsets(n);
    Vec2 before = normal(n - 1);
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 after = normal(i);
        Vec2 m = before + after;
        float dot = m.x * after.x + m.y * after.y;  // |m| cos(half the turn)
        Vec2 offset = dot > 1e-3f ? m * (kWidth / dot) : after * kWidth;
        const float len = offset.length();
        if (len > kMaxMiter * kWidth) offset = offset * (kMaxMiter * kWidth / len);
        offsets[i] = offset;
        before = after;
    }
    vertices_.clear();
    std::vector<int> indices;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const Vec2 d = points[j] - points[i];
        // A level or upright edge has no steps to smooth.
        if (std::abs(d.x) < 0.5f || std::abs(d.y) < 0.5f) continue;
        // Nor does an edge shorter than a step or two (the many sides of a round outline).
        if (std::abs(d.x) + std::abs(d.y) < kShortestSmoothed) continue;
        // Short pieces: the software rasteriser walks each triangle's bounding box, and a
        // long slanted sliver's box is mostly empty.
        const int pieces = std::max(1, static_cast<int>(std::ceil(d.length() / kPiece)));
        for (int k = 0; k < pieces; ++k) {
            const float t0 = static_cast<float>(k) / static_cast<float>(pieces);
            const float t1 = static_cast<float>(k + 1) / static_cast<float>(pieces);
            const Vec2 p0 = points[i] + d * t0, p1 = points[i] + d * t1;
            const Vec2 o0 = offsets[i] + (offsets[j] - offsets[i]) * t0;
            const Vec2 o1 = offsets[i] + (offsets[j] - offsets[i]) * t1;
            const int v = static_cast<int>(vertices_.size());
            vertices_.push_back({{p0.x, p0.y}, inner, {0, 0}});
            vertices_.push_back({{p0.x + o0.x, p0.y + o0.y}, outer, {0, 0}});
            vertices_.push_back({{p1.x, p1.y}, inner, {0, 0}});
            vertices_.push_back({{p1.x + o1.x, p1.y + o1.y}, outer, {0, 0}});
            indices.insert(indices.end(), {v, v + 1, v + 3, v, v + 3, v + 2});
        }
    }
    if (indices.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices.data(), static_cast<int>(indices.size()));
    counts_.triangles += static_cast<int>(indices.size() / 3);
}

void Painter::fillSegment(Vec2 a, Vec2 b, float radius, const Color& color) {
    if (invisible(color) || clippedAway() || radius <= 0) return;
    Vec2 d = b - a;
    float len = d.length();
    if (color.a < 1) {
        // One outline, so a translucent limb is not darker where its parts overlap.
        float ang = len > 1e-4f ? std::atan2(d.y, d.x) * 180 / 3.14159265f : 0;
        std::vector<Vec2> pts;
        Polygon2D::appendArc(pts, b, {radius, radius}, ang - 90, ang + 90, 8);
        Polygon2D::appendArc(pts, a, {radius, radius}, ang + 90, ang + 270, 8);
        fillPolygon(pts, color);
        return;
    }
    if (len > 1e-3f) {
        Vec2 n{-d.y / len * radius, d.x / len * radius};
        std::vector<Vec2> quad{a + n, b + n, b - n, a - n};
        fillPolygon(quad, color);
    }
    fillEllipse(a.x - radius, a.y - radius, a.x + radius, a.y + radius, color);
    fillEllipse(b.x - radius, b.y - radius, b.x + radius, b.y + radius, color);
}

void Painter::strokePolyline(const std::vector<Vec2>& points, bool closed, float width,
                             const Color& color) {
    if (points.size() < 2 || width <= 0) return;
    std::size_t n = points.size();
    std::size_t edges = closed ? n : n - 1;
    for (std::size_t i = 0; i < edges; ++i)
        fillSegment(points[i], points[(i + 1) % n], width / 2, color);
}

void Painter::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect& r = clips_.back();
    if (r.w > 0 && r.h > 0) SDL_RenderSetClipRect(renderer_, &r);
}

void Painter::pushClip(float x0, float y0, float x1, float y1) {
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    SDL_Rect r{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    r.w = static_cast<int>(std::ceil(x1)) - r.x;
    r.h = static_cast<int>(std::ceil(y1)) - r.y;
    if (!clips_.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&clips_.back(), &r, &out)) out = {0, 0, 0, 0};
        r = out;
    }
    if (r.w <= 0 || r.h <= 0) r = {0, 0, 0, 0};
    clips_.push_back(r);
    applyClip();
}

void Painter::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void Painter::endFrame() {
    shapes_.endFrame();
    fonts_.endFrame();
    counts_ = {};
}

void Painter::releaseUnused() {
    shapes_.releaseUnused();
    fonts_.releaseUnused();
}

}  // namespace engine
