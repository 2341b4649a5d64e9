#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine {

// How many pixels of cached pictures a renderer keeps: a few screens' worth of
// its target, since the software renderer holds each texture as 4 bytes a pixel.
// Entries of a cache are { texture, used (frame), pixels }.
struct TextureBudget {
    static constexpr std::size_t kScreens = 3;
    // A floor for tiny targets, so a frame's own pictures never thrash.
    static constexpr std::size_t kLeast = std::size_t{1} << 20;

    static std::size_t pixelsFor(SDL_Renderer* renderer) {
        int w = 0, h = 0;
        if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return kLeast;
        return std::max(kLeast, kScreens * static_cast<std::size_t>(std::max(w, 0)) *
                                    static_cast<std::size_t>(std::max(h, 0)));
    }

    // Destroys the least recently used entries until the cache holds at most
    // budget pixels, never one used at or after frame keepFrom.
    template <class Map, class TextureOf>
    static void evict(Map& entries, std::size_t& pixels, std::size_t budget,
                      std::uint64_t keepFrom, TextureOf textureOf) {
        while (pixels > budget && !entries.empty()) {
            auto oldest = std::min_element(entries.begin(), entries.end(), [](auto& a, auto& b) {
                return a.second.used < b.second.used;
            });
            if (oldest->second.used >= keepFrom) break;
            pixels -= oldest->second.pixels;
            SDL_DestroyTexture(textureOf(oldest->second));
            entries.erase(oldest);
        }
    }
};

}  // namespace engine
