#include "render/Painter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "SurfacePixels.h"

namespace {

using engine::Color;
using engine::Painter;
using engine::Vec2;

// The distinct shades along a slanted edge of a white triangle on black: two (black and
// white) when the edge steps, many when it is smoothed.
std::set<int> shadesAlongTheSlant(bool smooth) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::set<int> shades;
    {
        Painter painter(sdl);
        const bool was = Painter::smoothEdges;
        Painter::smoothEdges = smooth;
        painter.clear(Color{0, 0, 0, 1});
        painter.fillPolygon({{4, 60}, {60, 60}, {60, 10}}, Color{1, 1, 1, 1});
        SDL_RenderPresent(sdl);
        Painter::smoothEdges = was;
        for (int y = 12; y < 58; ++y)
            for (int x = 4; x < 60; ++x) shades.insert(pixel(*surface, x, y).g);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    return shades;
}

TEST(Painter, PolygonEdgesAreSmoothed) {
    EXPECT_LE(shadesAlongTheSlant(false).size(), 2u);
    EXPECT_GE(shadesAlongTheSlant(true).size(), 8u);
}

}  // namespace
