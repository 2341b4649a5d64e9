#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/math/Vec2.h"
#include "render/AdOverlayState.h"

namespace engine {
class Engine;
}

struct WindowOptions {
    std::string title = "Prank House";
    // The window's first size; it may be resized, the picture keeps its shape.
    int width = 540;
    int height = 960;
    // Shrinks that size, keeping its shape, to the display's usable area, and centres it there.
    bool fitToDisplay = true;
    // The game's own screen in pixels: 1080 x 1920, or e.g. 1080 x 2340 for a taller phone.
    engine::Vec2 screen{1080, 1920};
    bool vsync = true;
    // A stall (a dragged window, a breakpoint) counts as at most this much time.
    float maxFrameTime = 0.1f;
    // Stops by itself after so many frames or seconds (smoke runs, tests).
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    // Once per frame, after the frame and before drawing.
    std::function<void()> afterFrame;
    // Once, after the first frame has been presented (the sound device opens there).
    std::function<void()> afterFirstPresent;
    // The adverts drawn over the game. While it reports a full-screen advert, a press held by
    // the game is let go.
    std::function<engine::AdOverlayState()> overlay;
    // Sees each press first, in screen pixels; true when it took the press from the game.
    std::function<bool(engine::Vec2 screen)> overlayClick;
    // Sees each press before the adverts do: the consent form on screen (ConsentFormOverlay)
    // takes every press while it is up. True when it took the press.
    std::function<bool(engine::Vec2 screen)> consentPress;
    // The time each frame's work took (the frame, drawing and presenting), in seconds.
    std::function<void(double)> frameTimed;
    // The web page only, where run() never returns: once, when the run has ended.
    std::function<void()> ended;
};

// Plays the game in a portrait SDL window: frames at the display's rate with
// times from the clock, mouse and touch as the pointer (in screen pixels
// through the letterbox), Escape or Backspace as the back key, minimising or
// losing focus as the application pausing, F11 or Alt+Enter as fullscreen on
// and off. Closing the window ends the run.
class WindowDriver {
public:
    struct Size {
        int width = 0, height = 0;
        bool operator==(const Size&) const = default;
    };
    // The wanted window size, shrunk at its own shape until it and the title bar fit the
    // usable area of the display (the desktop less its panels).
    static Size fitted(Size wanted, Size usable, int titleBar);

    // 0 when the player closed the window or the game quit; 1 when no window could be opened.
    static int run(engine::Engine& engine, const WindowOptions& options);
};
