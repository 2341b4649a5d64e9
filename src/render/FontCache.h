#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

// Opens the game's two faces at the sizes asked for and keeps rendered lines
// of text as white textures, tinted when drawn. Sizes are rounded to a few
// steps so that a label scaled by a tween does not open a font per frame.
class FontCache {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    explicit FontCache(SDL_Renderer* renderer);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // False when the fonts cannot be opened; text is then skipped.
    bool available() const { return available_; }

    // The size a font is opened at for a wanted pixel size.
    static int bucket(float pixelSize);

    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    const Line* line(const std::string& text, bool bold, int size);
    int lineHeight(bool bold, int size);
    int textWidth(const std::string& text, bool bold, int size);
    // Splits at "\n" and, with wrap, between words wider than maxWidth pixels.
    std::vector<std::string> layout(const std::string& text, bool bold, int size, float maxWidth,
                                    bool wrap);

    // Drops what has not been used for a while, and the least recently used
    // lines past a few screens of pixels.
    void endFrame();
    // Drops every line the last frame did not draw (a level was unloaded).
    void releaseUnused();

private:
    TTF_Font* font(bool bold, int size);

    SDL_Renderer* renderer_;
    bool available_ = false;
    std::uint64_t frame_ = 0;
    struct FontEntry {
        TTF_Font* font = nullptr;
        std::uint64_t used = 0;
    };
    std::map<std::pair<bool, int>, FontEntry> fonts_;
    struct LineEntry {
        Line line;
        std::uint64_t used = 0;
        std::size_t pixels = 0;
    };
    std::map<std::tuple<bool, int, std::string>, LineEntry> lines_;
    std::size_t pixels_ = 0;
};

}  // namespace engine
