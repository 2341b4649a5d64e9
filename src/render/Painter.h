#pragma once

#include <SDL.h>

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "render/FontCache.h"
#include "render/ShapeCache.h"

namespace engine {

// Filling primitives on an SDL renderer, in target pixels (origin top left,
// y down), with a stack of clipping rectangles and the caches they draw from.
class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);

    SDL_Renderer* sdl() const { return renderer_; }
    ShapeCache& shapes() { return shapes_; }
    FontCache& fonts() { return fonts_; }

    void clear(const Color& color);
    void fillRect(float x0, float y0, float x1, float y1, const Color& color);
    // Axis-aligned ellipse in the box, smooth edged.
    void fillEllipse(float x0, float y0, float x1, float y1, const Color& color);
    // Axis-aligned, corners of radius rx by ry, smooth edged.
    void fillRoundedRect(float x0, float y0, float x1, float y1, float rx, float ry,
                         const Color& color);
    // Any simple polygon, either winding; its edges are smooth (a pixel-wide fringe
    // fading out beyond them) unless smoothEdges is off.
    void fillPolygon(const std::vector<Vec2>& points, const Color& color);
    // On for the game; benchmarks turn it off to compare.
    static inline bool smoothEdges = true;
    void fillTriangles(const std::vector<Vec2>& points, const std::vector<int>& indices,
                       const Color& color);
    // A thick segment with round ends (limbs, pin shafts).
    void fillSegment(Vec2 a, Vec2 b, float radius, const Color& color);
    void strokePolyline(const std::vector<Vec2>& points, bool closed, float width,
                        const Color& color);
    void drawTexture(SDL_Texture* texture, const SDL_FRect& dst, const Color& tint,
                     double angleDegrees = 0, const SDL_FPoint* center = nullptr,
                     SDL_RendererFlip flip = SDL_FLIP_NONE);

    // Clips to the intersection with what is already clipped.
    void pushClip(float x0, float y0, float x1, float y1);
    void popClip();
    bool clippedAway() const { return !clips_.empty() && clips_.back().w <= 0; }

    void endFrame();
    // After endFrame: lets go of every cached picture that frame did not draw.
    void releaseUnused();

    // Counts of what was drawn since the last endFrame, for benchmarks and tests.
    struct Counts {
        int fills = 0, textures = 0, triangles = 0;
    };
    const Counts& counts() const { return counts_; }

private:
    void setDrawColor(const Color& color);
    void fillFringe(const std::vector<Vec2>& points, const Color& color);
    void applyClip();

    SDL_Renderer* renderer_;
    ShapeCache shapes_;
    FontCache fonts_;
    std::vector<SDL_Rect> clips_;
    std::vector<SDL_Vertex> vertices_;
    Counts counts_;
};

}  // namespace engine
