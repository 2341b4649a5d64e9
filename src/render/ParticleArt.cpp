/*
 * Draws animated particles: drops merged into one liquid or glowing body, a flickering flame and a
 * spinning coin. For a body, every drop adds a falloff to a coarse grid, each cell is shaded into
 * one pixel, and the result is uploaded to a streaming texture that linear filtering stretches
 * smoothly over the target. The grid, the pixels and the texture are kept between calls to save
 * allocations, and each body is copied to the renderer before the next overwrites them. Flame and
 * coin are computed afresh from time and seed and go through Painter's fills.
 */
#include "render/ParticleArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/Painter.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The field's level at a body's surface; a lone drop shows about its own size.
constexpr float kSurface = 0.5f;
// Bounds the grid's side, and so the cost of a body that covers a large screen.
constexpr int kMaxCells = 480;

// Eases from 0 at a to 1 at b with no slope at either end; a and b must differ, as their distance
// is the divisor.
float smoothstep(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

std::uint32_t argb(float r, float g, float b, float a) {
    auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    // Alpha goes in the top byte, matching the SDL_PIXELFORMAT_ARGB8888 texture the pixels are
    // uploaded to.
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

}  // namespace

ParticleArt::~ParticleArt() {
    if (texture_) SDL_DestroyTexture(texture_);
}

SDL_Texture* ParticleArt::textureFor(SDL_Renderer* renderer, int w, int h) {
    // A texture works only with the renderer that created it, so a change of renderer forces a new
    // one just as a lack of room does.
    if (texture_ && (owner_ != renderer || w > texW_ || h > texH_)) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (!texture_) {
        // Each side only grows: 100 x 40 followed by 60 x 80 makes 100 x 80, which then serves
        // both without being recreated.
        texW_ = std::max(w, texW_);
        texH_ = std::max(h, texH_);
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, texW_, texH_);
        owner_ = renderer;
        if (!texture_) return nullptr;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    }
    return texture_;
}

void ParticleArt::drawBody(Painter& painter, SpriteShape shape, const Color& color,
                           const std::vector<Drop>& drops, double time) {
    if (drops.empty() || painter.clippedAway()) return;
    const bool halo = shape == SpriteShape::glow;
    const bool lava = shape == SpriteShape::lava;
    float rMax = 0;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Drop& d : drops) {
        rMax = std::max(rMax, d.radius);
        x0 = std::min(x0, d.center.x);
        y0 = std::min(y0, d.center.y);
        x1 = std::max(x1, d.center.x);
        y1 = std::max(y1, d.center.y);
    }
    if (rMax < 0.5f) return;
    // A drop reaches well past its radius (a halo further), so neighbours join
    // and a packed body reads as one smooth mass rather than its lattice.
    const float reach = halo ? 3.0f : 2.6f;
    const float pad = rMax * reach + 2;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(painter.sdl(), &outW, &outH);
    // Clipping the box to the output spends no cells on what is off screen. Drops outside it still
    // add to the cells they reach.
    x0 = std::max(x0 - pad, 0.0f);
    y0 = std::max(y0 - pad, 0.0f);
    x1 = std::min(x1 + pad, static_cast<float>(outW));
    y1 = std::min(y1 + pad, static_cast<float>(outH));
    if (x1 <= x0 || y1 <= y0) return;
    // Cells follow the largest drop, then widen if the box needs too many: a radius of 10 gives
    // 4.5 pixels, but a box 2400 wide raises that to 2400 / 480 = 5.
    float cell = std::max(2.0f, rMax * 0.45f);
    cell = std::max({cell, (x1 - x0) / kMaxCells, (y1 - y0) / kMaxCells});
    const int w = static_cast<int>(std::ceil((x1 - x0) / cell)) + 1;
    const int h = static_cast<int>(std::ceil((y1 - y0) / cell)) + 1;
    field_.assign(static_cast<std::size_t>(w) * h, 0.0f);
    for (const Drop& d : drops) {
        // The reach in cells: radius 10 at 4.5 pixels a cell gives 26 / 4.5, about 5.8. A zero
        // radius makes q infinite or NaN below, which fails the q < 1 test and adds nothing.
        const float R = d.radius * reach / cell;
        const float cx = (d.center.x - x0) / cell, cy = (d.center.y - y0) / cell;
        const int ix0 = std::max(0, static_cast<int>(cx - R)),
                  ix1 = std::min(w - 1, static_cast<int>(cx + R) + 1);
        const int iy0 = std::max(0, static_cast<int>(cy - R)),
                  iy1 = std::min(h - 1, static_cast<int>(cy + R) + 1);
        const float inv = 1 / (R * R);
        for (int y = iy0; y <= iy1; ++y) {
            const float dy = (static_cast<float>(y) - cy);
            float* row = &field_[static_cast<std::size_t>(y) * w];
            for (int x = ix0; x <= ix1; ++x) {
                const float dx = static_cast<float>(x) - cx;
                const float q = (dx * dx + dy * dy) * inv;
                // The falloff is 1 at the centre and reaches 0 without a crease. Contributions add
                // up, so two drops giving 0.3 each make 0.6, above kSurface, and join there.
                if (q < 1) row[x] += (1 - q) * (1 - q);
            }
        }
    }

    pixels_.assign(field_.size(), 0);
    const auto t = static_cast<float>(time);
    // Clamping lets the slope be taken on the border cells without reading outside the field.
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return field_[static_cast<std::size_t>(y) * w + x];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float v = field_[static_cast<std::size_t>(y) * w + x];
            if (v <= 0.02f) continue;
            std::uint32_t& out = pixels_[static_cast<std::size_t>(y) * w + x];
            if (halo) {
                // A single drop peaks at 0.3 of the colour's alpha; overlapping ones build up to
                // the 0.55 cap.
                out = argb(color.r, color.g, color.b, color.a * std::min(0.55f, v * 0.3f));
                continue;
            }
            // A ramp from 0.4 to 0.6 instead of a hard cut, which keeps the outline soft when the
            // grid is scaled up.
            const float inside = smoothstep(kSurface - 0.1f, kSurface + 0.1f, v);
            // The slope of the field is the surface's normal; light from the upper left.
            const float gx = at(x + 1, y) - at(x - 1, y), gy = at(x, y + 1) - at(x, y - 1);
            // The small term avoids dividing by zero where the field is flat.
            const float gl = std::hypot(gx, gy) + 1e-5f;
            // The field rises inwards, so both slopes are positive on the upper left rim and lit
            // is highest there.
            const float lit = (gx * 0.5f + gy * 0.85f) / gl;
            const float edge = 1 - smoothstep(kSurface, kSurface + 0.9f, v);
            // Runs from field 1.0 to 5.5. One drop adds at most 1, so only crowded drops look
            // deep.
            const float depth = smoothstep(kSurface + 0.5f, kSurface + 5.0f, v);
            float r = color.r, g = color.g, b = color.b;
            if (lava) {
                // Hot and bright inside, crusting dark red at the edge, slowly churning.
                const float churn = 0.5f + 0.5f * std::sin(t * 2.3f + x * 0.35f + y * 0.22f) *
                                               std::sin(t * 1.7f - x * 0.18f + y * 0.31f);
                // The churn uses grid coordinates, so its pattern travels with the body's box
                // rather than staying fixed on the screen.
                const float heat = std::clamp(depth * 0.8f + churn * 0.35f, 0.0f, 1.0f);
                r = mix(r, 1.0f, heat);
                g = mix(g, 0.86f, heat);
                b = mix(b, 0.3f, heat * 0.6f);
                r = mix(r, 0.55f, edge * 0.5f);
                g = mix(g, 0.12f, edge * 0.6f);
                b = mix(b, 0.04f, edge * 0.6f);
                if (inside < 1) {
                    // The glow around the lava, where the field is too thin to be liquid.
                    const float glow = 0.45f * std::min(1.0f, v / kSurface);
                    const float a = inside + (1 - inside) * glow * glow;
                    // Colour moves from orange glow to lava along the same ramp as the opacity, so
                    // no seam shows where the two meet.
                    const float rr = mix(1.0f, r, inside), gg = mix(0.55f, g, inside),
                                bb = mix(0.12f, b, inside);
                    out = argb(rr, gg, bb, a * color.a);
                    continue;
                }
                out = argb(r, g, b, color.a);
                continue;
            }
            // Water: lighter at the rim, deeper and darker inside, a glint where it faces the
            // light.
            r = mix(r * 1.15f + 0.08f, r * 0.72f, depth);
            g = mix(g * 1.1f + 0.08f, g * 0.78f, depth);
            b = mix(b * 1.05f + 0.06f, b * 0.88f, depth);
            // Starts at lit 0.45 and is full near 0.9; the edge factor keeps it off the interior,
            // where the slope's direction means little.
            const float glint = std::clamp((lit - 0.45f) * 2.2f, 0.0f, 1.0f) * edge;
            r = mix(r, 1.0f, glint * 0.85f);
            g = mix(g, 1.0f, glint * 0.85f);
            b = mix(b, 1.0f, glint * 0.85f);
            out = argb(r, g, b, inside * color.a * mix(0.78f, 0.92f, depth));
        }

    SDL_Texture* tex = textureFor(painter.sdl(), w, h);
    if (!tex) return;
    // The texture may be larger than this body, and what lies beyond w x h is left over from
    // earlier ones.
    SDL_Rect src{0, 0, w, h};
    SDL_UpdateTexture(tex, &src, pixels_.data(), w * 4);
    // Cells are centred on their corner's pixel: the picture starts half a cell early.
    SDL_FRect dst{x0 - cell / 2, y0 - cell / 2, w * cell, h * cell};
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    // Copied directly because Painter::drawTexture() takes no source rectangle; Painter's own
    // counts therefore do not include it.
    SDL_RenderCopyF(painter.sdl(), tex, &src, &dst);
    ++bodies_;
}

void ParticleArt::drawFlame(Painter& painter, const Color& color, const Vec2& size,
                            const Affine2D& m, double time, std::uint32_t seed) {
    const auto t = static_cast<float>(time);
    // The seed shifts the phase, so flames side by side do not flicker in step.
    const float s = static_cast<float>(seed % 997) * 0.37f;
    const float flick = 0.85f + 0.12f * std::sin(t * 11 + s) + 0.07f * std::sin(t * 23 + s * 0.7f);
    const float sway = 0.14f * size.x * std::sin(t * 7 + s * 1.3f);
    // Traces one closed layer: the round base from left to right, up the right side, the tip, then
    // down the left. Every layer rests on the bottom of the box whatever its k. A 20 x 60 flame
    // with k = 1 and flick = 1 has its tip at -20 + 40 + 10 = 30, the top of the box.
    auto outline = [&](float k, float lift) {
        const float rr = size.x / 2 * k;
        const float c = -size.y / 2 + rr + lift;
        const float tip = c + (size.y - 2 * rr) * flick * k + rr;
        std::vector<Vec2> pts;
        constexpr int kArc = 10, kSide = 6;
        for (int i = 0; i <= kArc; ++i) {
            float a = kPi + kPi * static_cast<float>(i) / kArc;
            pts.push_back(m.apply({rr * std::cos(a), c + rr * std::sin(a)}));
        }
        // Starts at 1 because the arc has already added the point for u = 0. The sway grows with u
        // squared, so the base stays put while the tip swings.
        for (int i = 1; i < kSide; ++i) {
            float u = static_cast<float>(i) / kSide;
            pts.push_back(m.apply({rr * std::pow(1 - u, 1.4f) + sway * u * u, mix(c, tip, u)}));
        }
        pts.push_back(m.apply({sway, tip}));
        for (int i = kSide - 1; i >= 1; --i) {
            float u = static_cast<float>(i) / kSide;
            pts.push_back(m.apply({-rr * std::pow(1 - u, 1.4f) + sway * u * u, mix(c, tip, u)}));
        }
        return pts;
    };
    // Largest first, since each smaller and brighter layer is painted over the last.
    painter.fillPolygon(outline(1, 0), color);
    painter.fillPolygon(outline(0.55f, 0), Color{1.0f, 0.85f, 0.25f, color.a});
    painter.fillPolygon(outline(0.25f, 0), Color{1.0f, 0.98f, 0.8f, color.a});
}

void ParticleArt::drawCoin(Painter& painter, const Color& color, const Vec2& size,
                           const Affine2D& m, double time, std::uint32_t seed) {
    // The seed's part covers 0 to 6.27, about one full turn, so coins start at different angles.
    const float phase = static_cast<float>(time) * 4.5f + static_cast<float>(seed % 628) * 0.01f;
    const float turn = std::cos(phase);
    const Vec2 c = m.apply({0, 0});
    // The spin is only a change of width: size 20 at turn 0.5 and scale 1 gives rx = 5. Of m, just
    // the position and the scales are used, so the coin stays upright.
    const float rx = std::abs(turn) * size.x / 2 * m.scaleX();
    const float ry = size.y / 2 * m.scaleY();
    const Color rim{color.r * 0.7f, color.g * 0.55f, color.b * 0.2f, color.a};
    // Seen nearly edge on, the coin becomes a bar 3 pixels wide instead of vanishing, as
    // fillEllipse() skips anything under half a pixel.
    if (rx < 1.5f) {
        painter.fillRect(c.x - 1.5f, c.y - ry, c.x + 1.5f, c.y + ry, rim);
        return;
    }
    // The back of the coin, turned away, is a little darker.
    const float k = turn < 0 ? 0.85f : 1.0f;
    const Color face{color.r * k, color.g * k, color.b * k, color.a};
    painter.fillEllipse(c.x - rx, c.y - ry, c.x + rx, c.y + ry, rim);
    painter.fillEllipse(c.x - rx * 0.78f, c.y - ry * 0.78f, c.x + rx * 0.78f, c.y + ry * 0.78f,
                        face);
    const Color shine{std::min(1.0f, color.r + 0.3f), std::min(1.0f, color.g + 0.3f),
                      std::min(1.0f, color.b + 0.35f), color.a};
    // Placed to the upper left in target pixels, so the highlight keeps its side while the coin
    // turns.
    painter.fillEllipse(c.x - rx * 0.5f, c.y - ry * 0.62f, c.x - rx * 0.1f, c.y - ry * 0.1f, shine);
}

}  // namespace engine
