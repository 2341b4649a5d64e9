/*
 * Chooses a route to the painter for each shape: an ellipse call for plain circles, painter
 * primitives under an axis-aligned map, and mapped polygons or triangle lists for the rest.
 * Control enters at draw, which drops shapes that would show nothing, turns a partial fill into a
 * clip rectangle or a radial sweep, and hands on to the helpers. Geometry stays in local y-up
 * units until the affine map carries it to target pixels. Nothing is kept between calls.
 */
#include "render/ShapeDrawer.h"

#include "engine/math/Saturate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/Painter.h"
#include "render/Polygon2D.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// An inset larger than half the size collapses that axis to the centre instead of turning the
// rectangle inside out: 0..4 inset by 3 would be 3..1 and becomes 2..2.
UiRect inset(const UiRect& r, float by) {
    UiRect o{r.xMin + by, r.yMin + by, r.xMax - by, r.yMax - by};
    if (o.xMax < o.xMin) o.xMin = o.xMax = r.center().x;
    if (o.yMax < o.yMin) o.yMin = o.yMax = r.center().y;
    return o;
}

std::vector<Vec2> mapped(const std::vector<Vec2>& pts, const Affine2D& m) {
    std::vector<Vec2> out;
    out.reserve(pts.size());
    for (const Vec2& p : pts) out.push_back(m.apply(p));
    return out;
}

// Segments for an arc of this many target pixels of radius: smooth, not wasteful.
int segmentsFor(float pixelRadius, float degrees) {
    // A radius of 50 pixels gives 40 segments for a full turn, so a 90 degree sweep gets 10.
    int full = engine::saturatingInt(pixelRadius * 0.8, 12, 96);
    // A sweep of many turns draws no more than a few turns' worth of segments.
    return engine::saturatingInt(std::ceil(static_cast<double>(full) * degrees / 360), 2, 4 * 96);
}

// The threshold is half of one 8-bit alpha step; anything at or below it counts as invisible.
bool visible(const Color& c) {
    return c.a > 0.5f / 255;
}

}  // namespace

// `radius` matters to rounded rectangles alone; a capsule takes half its shorter side. A polygon
// returns its own points and ignores `r`, so insetting the rectangle does not shrink it. Pins,
// empty shapes and polygons without points give an empty outline.
std::vector<Vec2> ShapeDrawer::outlineOf(const ShapeParams& s, const UiRect& r, float radius) {
    switch (s.shape) {
        case SpriteShape::rectangle:
            return Polygon2D::roundedRect(r, 0, 1);
        case SpriteShape::roundedRectangle:
            return Polygon2D::roundedRect(r, radius, 6);
        case SpriteShape::capsule:
            return Polygon2D::roundedRect(r, std::min(r.width(), r.height()) / 2, 10);
        case SpriteShape::circle:
        case SpriteShape::ring:
        case SpriteShape::liquid:
        case SpriteShape::lava:
        case SpriteShape::glow:
        case SpriteShape::flame:
        case SpriteShape::coin:
            return Polygon2D::ellipse(r, 40);
        case SpriteShape::star:
            return Polygon2D::star(r, 5, 0.45f);
        case SpriteShape::triangle:
            return {{r.xMin, r.yMin}, {r.xMax, r.yMin}, {r.center().x, r.yMax}};
        case SpriteShape::polygon:
            return s.points ? *s.points : std::vector<Vec2>{};
        case SpriteShape::pin:
        case SpriteShape::none:
            break;
    }
    return {};
}

void ShapeDrawer::draw(Painter& p, const ShapeParams& s, const Affine2D& m) {
    if (s.shape == SpriteShape::none) return;
    bool outlined = s.outlineWidth > 0 && visible(s.outline);
    if (!visible(s.fill) && !outlined) return;
    float amount = std::clamp(s.fillAmount, 0.0f, 1.0f);
    // The amount counts only when a fill method is set; without one the shape is drawn whole
    // whatever fillAmount says.
    if (s.fillMethod != ImageFillMethod::none && amount <= 0) return;
    // A full radial fill is the whole shape, so it carries on to the ordinary routes below.
    if (s.fillMethod == ImageFillMethod::radial && amount < 1) {
        drawRadial(p, s, m);
        return;
    }
    // The clip is in local units and keeps the filled part. For a rectangle from x 0 to 200 and an
    // amount of 0.25, w is 50: origin 1 keeps 150..200, any other origin keeps 0..50.
    UiRect clip = s.rect;
    bool clipping = s.fillMethod != ImageFillMethod::none && amount < 1;
    if (s.fillMethod == ImageFillMethod::horizontal) {
        float w = s.rect.width() * amount;
        if (s.fillOrigin == 1)
            clip.xMin = s.rect.xMax - w;
        else
            clip.xMax = s.rect.xMin + w;
    } else if (s.fillMethod == ImageFillMethod::vertical) {
        float h = s.rect.height() * amount;
        if (s.fillOrigin == 1)
            clip.yMin = s.rect.yMax - h;
        else
            clip.yMax = s.rect.yMin + h;
    }

    // The fast route needs a round result: width and height equal to within 0.01%, and a conformal
    // map, which keeps circles circular. A clip or an outline rules it out, since one ellipse call
    // covers neither.
    if (s.shape == SpriteShape::circle && !clipping && !outlined && m.conformal() &&
        std::abs(s.rect.width() - s.rect.height()) <= 1e-4f * s.rect.width()) {
        // A turned circle is still a circle: the cached picture serves rolling particles too.
        Vec2 c = m.apply(s.rect.center());
        // scaleX alone is enough because a conformal map stretches both axes equally.
        float r = s.rect.width() / 2 * m.scaleX();
        p.fillEllipse(c.x - r, c.y - r, c.x + r, c.y + r, s.fill);
        return;
    }
    // The shapes left out here have no painter primitive in drawAligned or, like the pin, a
    // routine of their own.
    bool aligned = m.axisAligned() && s.shape != SpriteShape::polygon &&
                   s.shape != SpriteShape::star && s.shape != SpriteShape::triangle &&
                   s.shape != SpriteShape::ring && s.shape != SpriteShape::pin;
    if (s.shape == SpriteShape::pin) {
        drawPin(p, s, m, clipping ? &clip : nullptr);
        return;
    }
    if (aligned) {
        // The two mapped corners describe the clip fully only because the map is axis-aligned
        // here. Each push needs the matching pop below before returning.
        if (clipping) {
            Vec2 a = m.apply({clip.xMin, clip.yMin}), b = m.apply({clip.xMax, clip.yMax});
            p.pushClip(a.x, a.y, b.x, b.y);
        }
        // The outline is the whole shape in the outline colour with a smaller shape laid over it,
        // so the order matters. Taking the width off the corner radius keeps the border even round
        // the corners: radius 12 with width 3 leaves 9 inside.
        if (outlined) {
            drawAligned(p, s, m, s.rect, s.cornerRadius, s.outline);
            drawAligned(p, s, m, inset(s.rect, s.outlineWidth),
                        std::max(0.0f, s.cornerRadius - s.outlineWidth), s.fill);
        } else {
            drawAligned(p, s, m, s.rect, s.cornerRadius, s.fill);
        }
        if (clipping) p.popClip();
        return;
    }
    const UiRect* c = clipping ? &clip : nullptr;
    // These edges do not run parallel to their rectangle, so a smaller copy in an inset rectangle
    // would not leave an even border. Their outline is stroked along the edge after the fill.
    bool strokeAfter = s.shape == SpriteShape::polygon || s.shape == SpriteShape::star ||
                       s.shape == SpriteShape::triangle;
    if (outlined && !strokeAfter) {
        drawGeneral(p, s, m, s.rect, s.cornerRadius, s.outline, c);
        drawGeneral(p, s, m, inset(s.rect, s.outlineWidth),
                    std::max(0.0f, s.cornerRadius - s.outlineWidth), s.fill, c);
        return;
    }
    drawGeneral(p, s, m, s.rect, s.cornerRadius, s.fill, c);
    if (outlined) {
        std::vector<Vec2> edge = outlineOf(s, s.rect, s.cornerRadius);
        // The root of the determinant is the map's average length scale: scaling by 2 and 8 gives
        // a determinant of 16 and a factor of 4, so a width of 3 becomes 12 pixels.
        float px = s.outlineWidth * std::sqrt(std::abs(m.determinant()));
        p.strokePolyline(mapped(edge, m), true, px, s.outline);
    }
}

void ShapeDrawer::drawAligned(Painter& p, const ShapeParams& s, const Affine2D& m, const UiRect& r,
                              float radius, const Color& color) {
    Vec2 a = m.apply({r.xMin, r.yMin}), b = m.apply({r.xMax, r.yMax});
    // Mirrored axes give negative factors, while radii must stay positive.
    float sx = std::abs(m.a), sy = std::abs(m.d);
    switch (s.shape) {
        case SpriteShape::rectangle:
            p.fillRect(a.x, a.y, b.x, b.y, color);
            break;
        case SpriteShape::roundedRectangle:
            // Each axis scales its own radius, so corners become elliptical under uneven scaling.
            p.fillRoundedRect(a.x, a.y, b.x, b.y, radius * sx, radius * sy, color);
            break;
        case SpriteShape::capsule: {
            // Measured after mapping, so the ends stay round in target pixels even when the two
            // scales differ.
            float rr = std::min(std::abs(b.x - a.x), std::abs(b.y - a.y)) / 2;
            p.fillRoundedRect(a.x, a.y, b.x, b.y, rr, rr, color);
            break;
        }
        case SpriteShape::circle:
            p.fillEllipse(a.x, a.y, b.x, b.y, color);
            break;
        default:
            // No clip is passed on, because draw has already pushed it onto the painter.
            drawGeneral(p, s, m, r, radius, color, nullptr);
            break;
    }
}

void ShapeDrawer::drawGeneral(Painter& p, const ShapeParams& s, const Affine2D& m, const UiRect& r,
                              float radius, const Color& color, const UiRect* clip) {
    // draw lets a shape through when only its outline shows, so the fill colour can arrive here
    // invisible.
    if (!visible(color)) return;
    if (s.shape == SpriteShape::ring) {
        // A band between two ellipses, as a strip of quads.
        Vec2 c = r.center();
        Vec2 outer{r.width() / 2, r.height() / 2};
        // k is the inner edge as a share of the outer: thickness 0.25 with an outer radius of 40
        // puts the inner edge at 30. Thickness 1 closes the hole.
        float k = 1 - std::clamp(s.thickness, 0.0f, 1.0f);
        float pixels = std::max(outer.x * m.scaleX(), outer.y * m.scaleY());
        int n = segmentsFor(pixels, 360);
        std::vector<Vec2> pts;
        std::vector<int> idx;
        // Runs to n inclusive: the last pair repeats the first angle and closes the band without
        // wrapping indices.
        for (int i = 0; i <= n; ++i) {
            float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
            Vec2 d{std::cos(t), std::sin(t)};
            pts.push_back(m.apply({c.x + outer.x * d.x, c.y + outer.y * d.y}));
            pts.push_back(m.apply({c.x + outer.x * k * d.x, c.y + outer.y * k * d.y}));
            if (i > 0) {
                int o = 2 * i;
                // Outer points have even indices and inner points odd ones. At i = 1 the quad is
                // split into triangles 0, 1, 2 and 1, 3, 2.
                idx.insert(idx.end(), {o - 2, o - 1, o, o - 1, o + 1, o});
            }
        }
        p.fillTriangles(pts, idx, color);
        return;
    }
    std::vector<Vec2> poly = outlineOf(s, r, radius);
    // Clipping before mapping makes the cut edge of a partial fill turn with the shape.
    if (clip) poly = Polygon2D::clip(poly, *clip);
    p.fillPolygon(mapped(poly, m), color);
}

// Builds a fan from the centre, or a strip for rings, over the swept angle. Circles and rings
// follow the ellipse; every other shape is swept as its full rectangle.
void ShapeDrawer::drawRadial(Painter& p, const ShapeParams& s, const Affine2D& m) {
    float amount = std::clamp(s.fillAmount, 0.0f, 1.0f);
    const UiRect& r = s.rect;
    Vec2 c = r.center();
    Vec2 rad{r.width() / 2, r.height() / 2};
    // Origins 0 to 3 start at the top, right, bottom and left, in degrees counter-clockwise from
    // +x. Origin 0 at amount 0.25 clockwise sweeps from 90 to 0, the upper right quarter.
    static constexpr float kStart[4] = {90, 0, 270, 180};
    float start = kStart[std::clamp(s.fillOrigin, 0, 3)];
    float sweep = 360 * amount * (s.fillClockwise ? -1 : 1);
    bool round = s.shape == SpriteShape::circle || s.shape == SpriteShape::ring;
    float pixels = std::max(rad.x * m.scaleX(), rad.y * m.scaleY());
    int n = segmentsFor(pixels, std::abs(sweep));
    // k runs from 0 at the centre to 1 on the edge, which lets one function serve both sides of a
    // ring.
    auto boundary = [&](float deg, float k) {
        float t = deg * kPi / 180;
        Vec2 d{std::cos(t), std::sin(t)};
        if (!round) {
            // Where the ray leaves the rectangle.
            float tx = std::abs(d.x) > 1e-6f ? rad.x / std::abs(d.x) : 1e9f;
            float ty = std::abs(d.y) > 1e-6f ? rad.y / std::abs(d.y) : 1e9f;
            // The nearer side stops the ray. With half sizes 30 and 10 at 45 degrees, tx is about
            // 42.4 and ty about 14.1, so the point lies 10 right and 10 up from the centre. The
            // 1e9 stands in for a side the ray never meets.
            float len = std::min(tx, ty);
            return Vec2{c.x + d.x * len * k, c.y + d.y * len * k};
        }
        return Vec2{c.x + rad.x * d.x * k, c.y + rad.y * d.y * k};
    };
    std::vector<Vec2> pts;
    std::vector<int> idx;
    bool band = s.shape == SpriteShape::ring;
    float inner = 1 - std::clamp(s.thickness, 0.0f, 1.0f);
    if (!band) pts.push_back(m.apply(c));
    // Rectangles need their corners: step finely enough that no corner is cut off much.
    if (!round) n = std::max(n, engine::saturatingInt(std::ceil(std::abs(sweep) / 2), 0, 720));
    for (int i = 0; i <= n; ++i) {
        float deg = start + sweep * static_cast<float>(i) / static_cast<float>(n);
        if (band) {
            pts.push_back(m.apply(boundary(deg, 1)));
            pts.push_back(m.apply(boundary(deg, inner)));
            if (i > 0) {
                int o = 2 * i;
                idx.insert(idx.end(), {o - 2, o - 1, o, o - 1, o + 1, o});
            }
        } else {
            pts.push_back(m.apply(boundary(deg, 1)));
            // Index 0 is the centre, so rim point i sits at index i + 1 and this triangle joins
            // the last two rim points to it.
            if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
        }
    }
    p.fillTriangles(pts, idx, s.fill);
}

void ShapeDrawer::drawPin(Painter& p, const ShapeParams& s, const Affine2D& m, const UiRect* clip) {
    // A pull pin: a ring handle at the left end and a round-ended shaft across.
    const UiRect& r = s.rect;
    // Every size is a share of the height. At height 10 the handle is a 10 by 10 square, while the
    // shaft starts at 8, is 4.4 thick and has a 0.6 border.
    float h = r.height();
    float cy = r.center().y;
    // Without an outline width the border is the fill at 60% brightness with the same alpha.
    Color dark = s.outlineWidth > 0
                     ? s.outline
                     : Color{s.fill.r * 0.6f, s.fill.g * 0.6f, s.fill.b * 0.6f, s.fill.a};
    ShapeParams shaft = s;
    shaft.shape = SpriteShape::capsule;
    shaft.rect = {r.xMin + h * 0.8f, cy - h * 0.22f, r.xMax, cy + h * 0.22f};
    shaft.outline = dark;
    shaft.outlineWidth = h * 0.06f;
    shaft.fillMethod = ImageFillMethod::none;
    ShapeParams handle = s;
    handle.shape = SpriteShape::ring;
    handle.rect = {r.xMin, cy - h / 2, r.xMin + h, cy + h / 2};
    handle.thickness = 0.42f;
    handle.fillMethod = ImageFillMethod::none;
    std::vector<Vec2> shaftPoly = outlineOf(shaft, shaft.rect, 0);
    std::vector<Vec2> inner = outlineOf(shaft, inset(shaft.rect, shaft.outlineWidth), 0);
    if (clip) {
        shaftPoly = Polygon2D::clip(shaftPoly, *clip);
        inner = Polygon2D::clip(inner, *clip);
    }
    p.fillPolygon(mapped(shaftPoly, m), dark);
    p.fillPolygon(mapped(inner, m), s.fill);
    handle.fill = dark;
    // The handle comes after the shaft, covering the end that reaches under it.
    drawGeneral(p, handle, m, handle.rect, 0, dark, nullptr);
    handle.fill = s.fill;
    // The thinner ring leaves a dark border on both sides. At height 100 the dark band spans radii
    // 50 to 29 and the fill band 44 to about 32.6.
    handle.thickness = 0.26f;
    UiRect hr = inset(handle.rect, h * 0.06f);
    drawGeneral(p, handle, m, hr, 0, s.fill, nullptr);
}

}  // namespace engine
