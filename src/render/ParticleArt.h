#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/draw/SpriteShape.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "render/Affine2D.h"

namespace engine {

class Painter;

// How particles read as their material. Water and lava are drawn as one body
// per colour: each particle is splatted into a coarse field over the pile,
// the field is thresholded with a soft edge and shaded from its slope, and
// the small picture is stretched over the pile with smoothing. Flames and
// coins are drawn one by one and move with time.
class ParticleArt {
public:
    struct Drop {
        Vec2 center;   // target pixels
        float radius;  // target pixels
    };

    ParticleArt() = default;
    ~ParticleArt();
    ParticleArt(const ParticleArt&) = delete;
    ParticleArt& operator=(const ParticleArt&) = delete;

    static bool joined(SpriteShape shape) {
        return shape == SpriteShape::liquid || shape == SpriteShape::lava ||
               shape == SpriteShape::glow;
    }

    // One body of liquid (or one halo) from its drops, at time seconds.
    void drawBody(Painter& painter, SpriteShape shape, const Color& color,
                  const std::vector<Drop>& drops, double time);

    // A flame standing on the bottom of rect, flickering; seed keeps neighbours apart.
    static void drawFlame(Painter& painter, const Color& color, const Vec2& size,
                          const Affine2D& toTarget, double time, std::uint32_t seed);
    // A coin turning about its upright axis.
    static void drawCoin(Painter& painter, const Color& color, const Vec2& size,
                         const Affine2D& toTarget, double time, std::uint32_t seed);

    // Fields drawn since construction, for tests.
    int bodiesDrawn() const { return bodies_; }

private:
    SDL_Texture* textureFor(SDL_Renderer* renderer, int w, int h);

    SDL_Renderer* owner_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texW_ = 0, texH_ = 0;
    std::vector<float> field_;
    std::vector<std::uint32_t> pixels_;
    int bodies_ = 0;
};

}  // namespace engine
