/*
 * Paints soft-edged ellipses on first request and hands back the same texture while the size and
 * colour match. A request stamps the entry with the current frame, and eviction goes by that
 * stamp. endFrame must run once after each frame's drawing: it advances the counter, so that
 * frame_ - 1 names the frame just drawn, which both it and releaseUnused spare.
 */
#include "render/ShapeCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/TextureBudget.h"

namespace engine {

// Must run while the SDL renderer still exists, as its textures die with it.
ShapeCache::~ShapeCache() {
    for (auto& [k, e] : entries_) SDL_DestroyTexture(e.texture);
}

// Up to 128 the size is exact; above, it goes to the nearest multiple of about a thirty-second:
// 1000 has step 31 and gives 992.
int ShapeCache::bucket(int pixels) {
    if (pixels <= 128) return std::max(1, pixels);
    int step = std::max(2, pixels / 32);
    return (pixels + step / 2) / step * step;
}

SDL_Texture* ShapeCache::ellipse(int width, int height, SDL_Color color) {
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
    Uint32 rgba =
        (Uint32{color.r} << 24) | (Uint32{color.g} << 16) | (Uint32{color.b} << 8) | color.a;
    auto key = std::make_tuple(width, height, rgba);
    const std::uint32_t rgb = (Uint32{color.r} << 16) | (Uint32{color.g} << 8) | color.b;
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.used = frame_;
        return it->second.texture;
    }
    std::vector<std::uint32_t> px(static_cast<std::size_t>(width) *
                                  static_cast<std::size_t>(height));
    float rx = static_cast<float>(width) / 2, ry = static_cast<float>(height) / 2;
    float rmin = std::min(rx, ry);
    for (int y = 0; y < height; ++y) {
        float dy = (static_cast<float>(y) + 0.5f - ry) / ry;
        for (int x = 0; x < width; ++x) {
            float dx = (static_cast<float>(x) + 0.5f - rx) / rx;
            // Distance to the edge in pixels, near enough for an ellipse.
            float d = (std::sqrt(dx * dx + dy * dy) - 1) * rmin;
            // Opacity falls over one pixel across the edge: full at d = -0.5, half at 0, none at
            // 0.5.
            float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            auto a = static_cast<std::uint32_t>(cover * static_cast<float>(color.a) + 0.5f);
            // Clear pixels keep the colour too, so linear filtering brings no dark fringe to the
            // edge.
            px[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x)] = (a << 24) | rgb;
        }
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, width, height);
    // Nothing is cached on failure, so the next request tries again.
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, px.data(), width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    std::size_t n = px.size();
    entries_[key] = {t, frame_, n};
    pixels_ += n;
    return t;
}

void ShapeCache::endFrame() {
    ++frame_;
    // Never the ones this frame drew.
    TextureBudget::evict(entries_, pixels_, TextureBudget::pixelsFor(renderer_), frame_ - 1,
                         [](Entry& e) { return e.texture; });
}

void ShapeCache::releaseUnused() {
    TextureBudget::evict(entries_, pixels_, 0, frame_ - 1, [](Entry& e) { return e.texture; });
}

}  // namespace engine
