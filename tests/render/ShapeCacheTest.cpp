/*
 * Checks that cached shape textures stay within a pixel budget while shapes in steady use survive.
 * A software renderer on a small surface takes the place of a window, and endFrame marks where one
 * frame's drawing stops.
 */
#include "render/ShapeCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "render/TextureBudget.h"

namespace {

using engine::ShapeCache;
using engine::TextureBudget;

class ShapeCacheTest : public ::testing::Test {
protected:
    ShapeCacheTest()
        : surface(SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888)),
          sdl(SDL_CreateSoftwareRenderer(surface)) {}
    ~ShapeCacheTest() override {
        // The renderer draws into the surface, so it must go first.
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface;
    SDL_Renderer* sdl;
};

// A new size or colour every frame, as a growing splash or a fading popup makes them.
TEST_F(ShapeCacheTest, StaysWithinAFewScreensAndKeepsWhatEveryFrameDraws) {
    ShapeCache cache(sdl);
    const std::size_t budget = TextureBudget::pixelsFor(sdl);
    SDL_Texture* kept = nullptr;
    for (int frame = 0; frame < 200; ++frame) {
        SDL_Texture* t = cache.ellipse(40, 40, {10, 20, 30, 255});
        if (frame > 0) {
            // The same pointer each frame proves the shape in use was never evicted and redrawn.
            EXPECT_EQ(t, kept) << "redrawn at frame " << frame;
        }
        kept = t;
        ASSERT_NE(cache.ellipse(300, 300, {static_cast<Uint8>(frame), 0, 0, 255}), nullptr);
        cache.endFrame();
        ASSERT_LE(cache.pixels(), budget) << "frame " << frame;
    }
    EXPECT_GT(cache.size(), 2u);
}

TEST_F(ShapeCacheTest, ReleasingKeepsOnlyWhatTheLastFrameDrew) {
    ShapeCache cache(sdl);
    cache.ellipse(20, 20, {0, 0, 255, 255});
    cache.ellipse(30, 30, {255, 0, 0, 255});
    cache.endFrame();
    cache.ellipse(30, 30, {255, 0, 0, 255});
    cache.endFrame();
    cache.releaseUnused();
    EXPECT_EQ(cache.size(), 1u);
    // 30 by 30 is 900 pixels; the 20 by 20 ellipse, absent from the last frame, is gone.
    EXPECT_EQ(cache.pixels(), 900u);
}

}  // namespace
