#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <tuple>

namespace engine {

// Smooth-edged ellipse textures by pixel size and colour. Drawing cached
// pictures is what keeps thousands of particles cheap in the software
// renderer; filling them pixel by pixel each frame is not. The colour is
// baked in because the software renderer copies untinted pictures several
// times faster than tinted ones.
class ShapeCache {
public:
    explicit ShapeCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ShapeCache();
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    // Large sizes are rounded to a few percent; the caller scales to the exact size.
    static int bucket(int pixels);
    SDL_Texture* ellipse(int width, int height, SDL_Color color);

    // Keeps a few screens of pictures, the least recently used going first.
    void endFrame();
    // Drops every picture the last frame did not draw (a level was unloaded).
    void releaseUnused();
    std::size_t size() const { return entries_.size(); }
    std::size_t pixels() const { return pixels_; }

private:
    SDL_Renderer* renderer_;
    std::uint64_t frame_ = 0;
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t used = 0;
        std::size_t pixels = 0;
    };
    std::map<std::tuple<int, int, Uint32>, Entry> entries_;
    std::size_t pixels_ = 0;
};

}  // namespace engine
