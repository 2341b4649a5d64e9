#include "app/WindowDriver.h"
#include "app/WindowModule.h"

#include <SDL.h>
#include <SDL_image.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/stack.h>

// src/app/web/library.js
extern "C" void ph_hold_stack_above(std::uintptr_t top);
#endif

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "engine/device/AppVisibility.h"
#include "engine/device/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/util/Log.h"
#include "engine/device/Screen.h"
#include "render/ConsentFormOverlay.h"
#include "render/Letterbox.h"
#include "render/Renderer.h"

using engine::Vec2;

namespace {

// Turns window events into the game's pointer, back key and pause.
class EventPump {
public:
    EventPump(engine::Engine& engine, engine::Input& input, SDL_Window* window, Vec2 screen,
              std::function<bool(Vec2)> overlayClick, std::function<bool(Vec2)> consentPress)
        : engine_(engine),
          input_(input),
          window_(window),
          screen_(screen),
          overlayClick_(std::move(overlayClick)),
          consentPress_(std::move(consentPress)) {}

    // False once the player closes the window.
    bool handle(const SDL_Event& ev) {
        switch (ev.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                return window(ev.window);
            case SDL_KEYDOWN:
                if (!ev.key.repeat &&
                    (ev.key.keysym.sym == SDLK_F11 ||
                     (ev.key.keysym.sym == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT) != 0)))
                    toggleFullscreen();
                return true;
            case SDL_KEYUP:
                if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_BACKSPACE ||
                    ev.key.keysym.sym == SDLK_AC_BACK)
                    input_.pushBackKey();
                return true;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                    press(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), -1);
                return true;
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID && finger_ == -1)
                    move(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
                return true;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT &&
                    finger_ == -1)
                    release(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
                return true;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int w = 0, h = 0;
                SDL_GetWindowSize(window_, &w, &h);
                float x = ev.tfinger.x * static_cast<float>(w),
                      y = ev.tfinger.y * static_cast<float>(h);
                auto id = static_cast<long long>(ev.tfinger.fingerId);
                // One finger is the pointer; others are ignored until it lifts.
                if (ev.type == SDL_FINGERDOWN && !down_) press(x, y, id);
                if (ev.type == SDL_FINGERMOTION && down_ && finger_ == id) move(x, y);
                if (ev.type == SDL_FINGERUP && down_ && finger_ == id) release(x, y);
                return true;
            }
            default:
                return true;
        }
    }

    bool minimised() const { return minimised_; }

    // The desktop's own resolution, without a mode change; the letterbox keeps the shape.
    void toggleFullscreen() {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            engine::Log::warning(std::string("Fullscreen: ") + SDL_GetError());
    }

#if defined(__EMSCRIPTEN__)
    // The page tells of its tab at once: SDL's events for it wait for the next frame, and a
    // hidden tab has none, so the time away would read as nothing.
    void pageShown(bool shown) {
        engine::AppVisibility::setHidden(!shown);
        pause(!shown);
    }
#endif

    // Something came over the game: a press it holds ends where it was.
    void letGo() {
        if (!down_) return;
        input_.pushPointerReleased(last_);
        down_ = false;
        finger_ = -1;
    }

private:
    bool window(const SDL_WindowEvent& w) {
#if defined(__EMSCRIPTEN__)
        if (w.event == SDL_WINDOWEVENT_HIDDEN || w.event == SDL_WINDOWEVENT_SHOWN) return true;
#endif
        switch (w.event) {
            case SDL_WINDOWEVENT_CLOSE:
                return false;
            // Out of sight, as an app sent to the background.
            case SDL_WINDOWEVENT_MINIMIZED:
                minimised_ = true;
                engine::AppVisibility::setHidden(true);
                pause(true);
                break;
            // Unmapped, as on another desktop; the focus that goes with it pauses. Windows are
            // also hidden and shown again while they are set up, before any play.
            case SDL_WINDOWEVENT_HIDDEN:
                engine::AppVisibility::setHidden(true);
                break;
            // Only covered, as by a dialog over an app: paused, but never away.
            case SDL_WINDOWEVENT_FOCUS_LOST:
                pause(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                minimised_ = false;
                // Before the resume, so the time away is known when the game hears of it.
                engine::AppVisibility::setHidden(false);
                if (focused()) pause(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (!minimised_) pause(false);
                break;
            default:
                break;
        }
        return true;
    }
    bool focused() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }

    void pause(bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        engine_.applicationPause(paused);
        // A press cut short by leaving the window ends where it was.
        if (paused) letGo();
    }

    // Window points to screen pixels; false for a point on a bar.
    bool toScreen(float x, float y, Vec2& out) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return engine::Letterbox::fit(w, h, screen_).toLogical(x, y, out);
    }
    void press(float x, float y, long long finger) {
        Vec2 p;
        if (down_ || !toScreen(x, y, p)) return;
        if (consentPress_ && consentPress_(p)) return;
        if (overlayClick_ && overlayClick_(p)) return;
        down_ = true;
        finger_ = finger;
        last_ = p;
        input_.pushPointerPressed(p);
    }
    void move(float x, float y) {
        if (!down_) return;
        toScreen(x, y, last_);
        input_.pushPointerMoved(last_);
    }
    void release(float x, float y) {
        if (!down_) return;
        toScreen(x, y, last_);
        down_ = false;
        finger_ = -1;
        input_.pushPointerReleased(last_);
    }

    engine::Engine& engine_;
    engine::Input& input_;
    SDL_Window* window_;
    Vec2 screen_;
    std::function<bool(Vec2)> overlayClick_;
    std::function<bool(Vec2)> consentPress_;
    bool down_ = false;
    long long finger_ = -1;
    Vec2 last_;
    bool paused_ = false;
    bool minimised_ = false;
};

// Measured on a display without a GPU: SDL's accelerated renderer is GL on a CPU
// rasteriser there, 10-11 ms a frame and a 55 MB library, where SDL's software
// renderer presenting the window's own surface takes 6.3 ms. So GL only where a
// GPU can be reached: on Linux that is a direct-rendering node.
bool gpuReachable() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return false;
}

#if !defined(__EMSCRIPTEN__)
double framePeriod(SDL_Window* window) {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60;
}
#endif

#if defined(__EMSCRIPTEN__)
EventPump* gPagePump = nullptr;  // the running page's, for the page's calls in
#endif

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// The first window's size and place: within the usable area of the display it opens on.
#if defined(__EMSCRIPTEN__)
// The page's whole viewport in device pixels: the window is the canvas's backing store, drawn
// at the phone's full resolution, while the page's style stretches the canvas over the
// viewport. SDL scales touches and clicks by the same ratio, so they land in these pixels too.
// The letterbox keeps the game's shape in it, upright or turned.
WindowDriver::Size viewport() {
    return {EM_ASM_INT({ return Math.round(window.innerWidth * (window.devicePixelRatio || 1)); }),
            EM_ASM_INT({ return Math.round(window.innerHeight * (window.devicePixelRatio || 1)); })};
}
#endif

SDL_Rect placement(const WindowOptions& o) {
#if defined(__EMSCRIPTEN__)
    if (const auto v = viewport(); v.width > 0 && v.height > 0) return {0, 0, v.width, v.height};
#endif
    WindowDriver::Size size{std::max(1, o.width), std::max(1, o.height)};
    SDL_Rect usable{};
    if (!o.fitToDisplay || SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 ||
        usable.h <= 0)
        return {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                size.width, size.height};
    constexpr int kTitleBar = 40;  // decorations are only known once the window is up
    size = WindowDriver::fitted(size, {usable.w, usable.h}, kTitleBar);
    return {usable.x + (usable.w - size.width) / 2,
            usable.y + kTitleBar + (usable.h - kTitleBar - size.height) / 2, size.width,
            size.height};
}

#if !defined(__EMSCRIPTEN__)
// The window manager's frame is known only a little after the window is up: then the window is
// fitted again, frame and all, into the usable area. SDL places the inside of the window and
// leaves the frame's top and left before it. False while no frame is known.
bool fitWithFrame(SDL_Window* window, const WindowOptions& o) {
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_Rect usable{};
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 ||
        top + left + bottom + right == 0 ||
        SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &usable) != 0 ||
        usable.w <= 0 || usable.h <= 0)
        return false;
    const int roomW = usable.w - left - right, roomH = usable.h - top - bottom;
    const auto size = WindowDriver::fitted({std::max(1, o.width), std::max(1, o.height)},
                                           {roomW, roomH}, 0);
    SDL_SetWindowSize(window, size.width, size.height);
    SDL_SetWindowPosition(window, usable.x + left + (roomW - size.width) / 2,
                          usable.y + top + (roomH - size.height) / 2);
    return true;
}

// The game's own icon on the window's frame and in the task bar; the desktop entry's is only
// for launchers.
void setIcon(SDL_Window* window, const std::filesystem::path& dataRoot) {
    SDL_Surface* icon = IMG_Load((dataRoot / "Icon.svg").c_str());
    if (!icon) {
        engine::Log::warning(std::string("No window icon: ") + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
#endif

// One window's frames: its events in, the game's frame, drawing, presenting and pacing.
class FrameLoop {
public:
    FrameLoop(engine::Engine& engine, const WindowOptions& o, SDL_Window* window,
              SDL_Renderer* sdl, bool paced, engine::Input& input)
        : engine_(engine),
          o_(o),
          window_(window),
          sdl_(sdl),
          paced_(paced),
          renderer_(sdl),
          pump_(engine, input, window, o.screen, o.overlayClick, o.consentPress),
          freq_(static_cast<double>(SDL_GetPerformanceFrequency())),
          last_(SDL_GetPerformanceCounter()) {
        renderer_.overlay = o.overlay;
#if !defined(__EMSCRIPTEN__)
        // Looked for over the first frames only: a window without a frame has none to fit.
        framesToFit_ = o.fitToDisplay ? 120 : 0;
#endif
    }

    // Until the run is over; on the page it never returns.
    void run() {
#if defined(__EMSCRIPTEN__)
        // The browser calls each frame at the display's rate, and this call never returns:
        // the page stays up after the run. Frames (and the page's other calls in) need what
        // this function and its callers hold on the stack, but the way out (emscripten's
        // "unwind" through the exception-handling call wrappers) hands that stack back, so
        // the page moves the stack's top below these frames for good once main is left.
        struct WebLoop {
            std::function<bool()> frame;
            std::function<void()> ended;
        };
        static WebLoop loop;
        loop = WebLoop{[this] { return frame(); }, o_.ended};
        gPagePump = &pump_;
        ph_hold_stack_above(emscripten_stack_get_current() - 4096);
        emscripten_set_main_loop(
            [] {
                if (!loop.frame()) {
                    gPagePump = nullptr;
                    emscripten_cancel_main_loop();
                    if (loop.ended) loop.ended();
                }
            },
            0, 1);
#else
        while (frame()) {
        }
#endif
    }

private:
    // One frame; false once the run is over.
    bool frame() {
#if defined(__EMSCRIPTEN__)
        // The phone turned, the browser's bars came and went or the pixel ratio changed (a
        // zoom, another screen).
        if (const auto v = viewport(); v.width > 0 && v.height > 0) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            if (w != v.width || h != v.height) SDL_SetWindowSize(window_, v.width, v.height);
        }
#endif
        SDL_Event ev;
        bool running = true;
        while (SDL_PollEvent(&ev))
            if (!pump_.handle(ev)) running = false;
        if (!running) return false;
#if !defined(__EMSCRIPTEN__)
        if (framesToFit_ > 0) framesToFit_ = fitWithFrame(window_, o_) ? 0 : framesToFit_ - 1;
#endif
        if ((o_.overlay && o_.overlay().fullScreen) || engine::ConsentFormOverlay::current())
            pump_.letGo();
        if (pump_.minimised()) {
            // Nothing to show: wait for the window to come back, without spinning.
#if !defined(__EMSCRIPTEN__)
            SDL_WaitEventTimeout(nullptr, 100);
#endif
            last_ = SDL_GetPerformanceCounter();
            return true;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last_) / freq_;
        last_ = now;
        elapsed_ += dt;
        engine_.frame(static_cast<float>(std::min(dt, static_cast<double>(o_.maxFrameTime))));
        ++frames_;
        if (o_.afterFrame) o_.afterFrame();
        present(now);
        if (engine::Application::quitRequested()) return false;
        if (o_.frames && frames_ >= *o_.frames) return false;
        if (o_.seconds && elapsed_ >= *o_.seconds) return false;
        return true;
    }

    void present(Uint64 frameStart) {
        renderer_.draw(engine_);
        SDL_RenderPresent(sdl_);
        if (frames_ == 1 && o_.afterFirstPresent) o_.afterFirstPresent();
        if (o_.frameTimed)
            o_.frameTimed(static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq_);
#if !defined(__EMSCRIPTEN__)
        // A present that did not wait for the display (no vsync, or a driver that
        // ignores it) is held back to the display's rate instead of spinning.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq_;
        double period = framePeriod(window_);
        if (!paced_ || spent < period / 2)
            if (spent < period) SDL_Delay(static_cast<Uint32>((period - spent) * 1000));
#else
        (void)paced_;
#endif
    }

    engine::Engine& engine_;
    const WindowOptions& o_;
    SDL_Window* window_;
    SDL_Renderer* sdl_;
    bool paced_;
    engine::Renderer renderer_;
    EventPump pump_;
    const double freq_;
    Uint64 last_;
    double elapsed_ = 0;
    std::uint64_t frames_ = 0;
    int framesToFit_ = 0;
};

// The window and its renderer opened, the game played in it; 1 when none could be opened.
int playInWindow(engine::Engine& engine, const WindowOptions& o, bool software) {
    const SDL_Rect place = placement(o);
#if defined(__EMSCRIPTEN__)
    // Sized in device pixels already (viewport()); SDL's own ratio would apply it twice.
    constexpr Uint32 kHighDpi = 0;
#else
    constexpr Uint32 kHighDpi = SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    std::unique_ptr<SDL_Window, WindowDeleter> window(
        SDL_CreateWindow(o.title.c_str(), place.x, place.y, place.w, place.h,
                         SDL_WINDOW_RESIZABLE | kHighDpi));
    std::unique_ptr<SDL_Renderer, RendererDeleter> sdl;
    if (window) {
        Uint32 flags = software ? SDL_RENDERER_SOFTWARE
                                : SDL_RENDERER_ACCELERATED |
                                      (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        sdl.reset(SDL_CreateRenderer(window.get(), -1, flags));
        if (!sdl) sdl.reset(SDL_CreateRenderer(window.get(), -1, 0));
    }
    if (!window || !sdl) {
        engine::Log::error(std::string("No window: ") + SDL_GetError());
        return 1;
    }
    SDL_SetWindowMinimumSize(window.get(), 90, 160);
#if !defined(__EMSCRIPTEN__)
    setIcon(window.get(), engine.loader().root());
#endif
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl.get(), &info);
    const bool paced = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    engine::Log::info(std::string("Window renderer: ") + (info.name ? info.name : "?") +
                      (paced ? ", vsync" : ""));

    engine::Screen::setSize(static_cast<int>(o.screen.x), static_cast<int>(o.screen.y));
    // The game brings its own input; a bare engine gets one for the run.
    std::unique_ptr<engine::Input> ownInput;
    engine::Input* input = engine::Input::of(engine);
    if (!input) {
        ownInput = std::make_unique<engine::Input>(engine);
        input = ownInput.get();
    }
    FrameLoop loop(engine, o, window.get(), sdl.get(), paced, *input);
    loop.run();
    return 0;
}

}  // namespace

WindowDriver::Size WindowDriver::fitted(Size wanted, Size usable, int titleBar) {
    const int roomW = std::max(1, usable.width), roomH = std::max(1, usable.height - titleBar);
    if (wanted.width <= roomW && wanted.height <= roomH) return wanted;
    const double scale = std::min(static_cast<double>(roomW) / wanted.width,
                                  static_cast<double>(roomH) / wanted.height);
    return {std::max(1, static_cast<int>(wanted.width * scale)),
            std::max(1, static_cast<int>(wanted.height * scale))};
}

int WindowDriver::run(engine::Engine& engine, const WindowOptions& o) {
    // Touch and mouse each arrive once; no made-up events of one from the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A renderer named in the environment wins over our choice.
    const bool software = !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && !gpuReachable();
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::error(std::string("No window: ") + SDL_GetError());
        return 1;
    }
    const int status = playInWindow(engine, o, software);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return status;
}

#if defined(__EMSCRIPTEN__)
// Called by the page when its tab is hidden (0) or shown again (1).
extern "C" EMSCRIPTEN_KEEPALIVE void ph_page_visible(int visible) {
    if (gPagePump) gPagePump->pageShown(visible != 0);
}
#endif

namespace {
// Hands the window and the pictures to the binary that loaded this module.
[[maybe_unused]] const bool gProvided =
    WindowModule::provide({&WindowDriver::run, &engine::Renderer::screenshot});
}  // namespace
