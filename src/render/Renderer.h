#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/math/Color.h"
#include "engine/util/Subscription.h"
#include "render/AdOverlayState.h"
#include "render/Letterbox.h"
#include "render/Painter.h"
#include "render/ParticleArt.h"

namespace engine {

class Camera;
class Engine;

// Draws the scene through each camera (sprites and figures by sorting order,
// then depth), then every canvas over it, into an SDL renderer: the logical
// screen (Screen::size) fitted into the output with bars on the spare sides.
// Reads scene objects only; it never changes game state.
class Renderer {
public:
    explicit Renderer(SDL_Renderer* target);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One frame over the whole output.
    void draw(Engine& engine);
    void draw(Engine& engine, int outputWidth, int outputHeight);

    // Offscreen, through the software renderer, as PNG. False (logged) on failure.
    static bool screenshot(Engine& engine, const std::filesystem::path& png, int width, int height);
    struct SurfaceDeleter {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
    // The same picture as a 32-bit ARGB surface.
    static SurfacePtr renderToSurface(Engine& engine, int width, int height);

    Painter& painter() { return painter_; }
    const Letterbox& letterbox() const { return letterbox_; }
    // Seen where no camera draws, and on the bars.
    Color barColor{0, 0, 0, 1};
    Color emptyColor{0.12f, 0.12f, 0.14f, 1};

    // The adverts on screen, drawn over everything; none when empty.
    std::function<AdOverlayState()> overlay;
    // The offscreen pictures (screenshot, renderToSurface) show AdOverlay::current().

    // What the last frame drew.
    struct Stats {
        int drawables = 0, culled = 0, widgets = 0, texts = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    void drawScene(Engine& engine, const Camera& camera);
    void drawCanvases(Engine& engine);

    SDL_Renderer* target_;
    Painter painter_;
    ParticleArt particles_;
    Letterbox letterbox_;
    Stats stats_;
    // A scene change (a level unloaded) lets the pictures only it drew go.
    const Engine* watched_ = nullptr;
    Subscription sceneChange_;
    bool sceneChanged_ = false;
};

}  // namespace engine
