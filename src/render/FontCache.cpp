/*
 * Turns strings into white textures and hands them out by boldness, size and text, opening a font
 * only when a measurement or a new line first needs it. Callers round a wanted size with bucket
 * first, because the other methods use the size exactly as given, both as key and as point size.
 * Fonts and lines are stamped with the current frame number on use, and endFrame advances that
 * number before dropping stale lines. A pointer returned by line stays good until endFrame or
 * releaseUnused removes its entry.
 */
#include "render/FontCache.h"

#include "engine/math/Saturate.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/util/Log.h"
#include "render/TextureBudget.h"

namespace engine {
namespace {

constexpr std::size_t kMaxFonts = 24;
// Not a hard cap: passing it only makes endFrame look for lines idle longer than kKeepFrames,
// whereas kMaxFonts is enforced before another font opens.
constexpr std::size_t kMaxLines = 512;
constexpr std::uint64_t kKeepFrames = 120;

}  // namespace

FontCache::FontCache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::warning(std::string("Text is off: ") + TTF_GetError());
        return;
    }
    // With an error code, exists reports a failed lookup as false instead of throwing.
    std::error_code ec;
    available_ =
        std::filesystem::exists(kRegularPath, ec) && std::filesystem::exists(kBoldPath, ec);
    if (!available_) Log::warning("Text is off: the DejaVu fonts are not installed");
}

// The renderer must outlive the cache, since destroying an SDL renderer also frees its textures.
FontCache::~FontCache() {
    for (auto& [k, l] : lines_) SDL_DestroyTexture(l.line.texture);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f.font);
}

int FontCache::bucket(float pixelSize) {
    // Written as a negation so that NaN also ends up at 1.
    if (!(pixelSize >= 1)) return 1;
    int s = engine::saturatingInt(std::round(pixelSize), 1, 4096);
    if (s <= 20) return s;
    // Steps of about 6 %: invisible once the texture is scaled to the exact size.
    int step = std::max(1, s / 16);
    // Rounds to the nearest multiple of step: 100 gives step 6 and (100 + 3) / 6 * 6 = 102.
    return (s + step / 2) / step * step;
}

// Use the returned font at once: a later call for another size may close it to make room.
TTF_Font* FontCache::font(bool bold, int size) {
    if (!available_) return nullptr;
    auto key = std::make_pair(bold, size);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.used = frame_;
        return it->second.font;
    }
    if (fonts_.size() >= kMaxFonts) {
        auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](auto& a, auto& b) {
            return a.second.used < b.second.used;
        });
        // Lines rendered with it stay valid: they are textures already.
        TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
    TTF_Font* f = TTF_OpenFont(bold ? kBoldPath : kRegularPath, size);
    if (!f) {
        Log::warning(std::string("Cannot open font: ") + TTF_GetError());
        // One failed open turns off all further font use, though lines already cached are still
        // returned.
        available_ = false;
        return nullptr;
    }
    fonts_[key] = {f, frame_};
    return f;
}

int FontCache::lineHeight(bool bold, int size) {
    TTF_Font* f = font(bold, size);
    return f ? TTF_FontLineSkip(f) : size;
}

int FontCache::textWidth(const std::string& text, bool bold, int size) {
    TTF_Font* f = font(bold, size);
    int w = 0, h = 0;
    if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

const FontCache::Line* FontCache::line(const std::string& text, bool bold, int size) {
    if (text.empty()) return nullptr;
    auto key = std::make_tuple(bold, size, text);
    if (auto it = lines_.find(key); it != lines_.end()) {
        it->second.used = frame_;
        return &it->second.line;
    }
    TTF_Font* f = font(bold, size);
    if (!f) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    Line l{t, s->w, s->h};
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // Widened before multiplying, so the product is not computed in int.
    const std::size_t n = static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.height);
    auto [it, inserted] = lines_.emplace(key, LineEntry{l, frame_, n});
    pixels_ += n;
    return &it->second.line;
}

std::vector<std::string> FontCache::layout(const std::string& text, bool bold, int size,
                                           float maxWidth, bool wrap) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The <= lets empty text yield one empty line, and "a\n" yield "a" and "".
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string para =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!wrap || maxWidth <= 0 || textWidth(para, bold, size) <= maxWidth) {
            out.push_back(para);
        } else {
            std::string current;
            std::size_t i = 0;
            while (i < para.size()) {
                std::size_t sp = para.find(' ', i);
                std::string word =
                    para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                std::string candidate = current.empty() ? word : current + " " + word;
                // A word wider than maxWidth gets a line of its own, unsplit, as an empty current
                // never breaks.
                if (!current.empty() && textWidth(candidate, bold, size) > maxWidth) {
                    out.push_back(current);
                    current = word;
                } else {
                    current = candidate;
                }
                if (sp == std::string::npos) break;
                i = sp + 1;
            }
            out.push_back(current);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

void FontCache::endFrame() {
    ++frame_;
    auto texture = [](LineEntry& e) { return e.line.texture; };
    if (lines_.size() > kMaxLines) {
        for (auto it = lines_.begin(); it != lines_.end();) {
            // A line last used in frame 10 goes once frame_ reaches 131.
            if (frame_ - it->second.used > kKeepFrames) {
                pixels_ -= it->second.pixels;
                SDL_DestroyTexture(it->second.line.texture);
                it = lines_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // After the increment, frame_ - 1 is the stamp of lines used in the frame just ended.
    TextureBudget::evict(lines_, pixels_, TextureBudget::pixelsFor(renderer_), frame_ - 1, texture);
}

void FontCache::releaseUnused() {
    TextureBudget::evict(lines_, pixels_, 0, frame_ - 1,
                         [](LineEntry& e) { return e.line.texture; });
}

}  // namespace engine
