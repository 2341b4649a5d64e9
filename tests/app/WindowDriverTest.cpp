#include "app/WindowDriver.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/device/Screen.h"
#include "engine/ui/UiSystem.h"
#include "support/ScopedEnv.h"
#include "support/ScopedGlobals.h"

using namespace engine;

namespace {

struct PauseProbe : Component {
    std::vector<bool> seen;
    void onApplicationPause(bool paused) override { seen.push_back(paused); }
};

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = x;
    ev.button.y = y;
    return ev;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = what;
    return ev;
}

// Runs a window on SDL's dummy video driver, pushing one list of events before each frame's end.
class WindowDriverTest : public ::testing::Test {
protected:

    int run(std::vector<std::vector<SDL_Event>> script) {
        WindowOptions o;
        o.vsync = false;
        o.frames = script.size() + 5;
        o.afterFrame = [this, script] {
            if (frames < script.size())
                for (SDL_Event ev : script[frames]) SDL_PushEvent(&ev);
            ++frames;
        };
        return WindowDriver::run(e, o);
    }

    // The window sets the screen size; first so they are put back last.
    ScopedGlobals globals;
    ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
    Engine e;
    Input input{e};
    UiSystem ui{e};
    std::size_t frames = 0;
};

TEST_F(WindowDriverTest, MouseInTheWindowReachesTheButtonUnderIt) {
    Object& c = e.createObject("Canvas");
    c.addComponent<Canvas>();
    Object& b = e.createObject("Play", &c);
    b.addComponent<RectTransform>()->size = {200, 200};  // the middle of the screen
    b.addComponent<Image>();
    int clicks = 0;
    b.addComponent<Button>()->onClick.addListener([&] { ++clicks; });
    // The 540 x 960 window shows the 1080 x 1920 screen at half size.
    EXPECT_EQ(run({{mouse(SDL_MOUSEBUTTONDOWN, 270, 480)},
                   {mouse(SDL_MOUSEBUTTONUP, 275, 470)},
                   {mouse(SDL_MOUSEBUTTONDOWN, 20, 20)},
                   {mouse(SDL_MOUSEBUTTONUP, 270, 480)}}),
              0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Screen::size(), (Vec2{1080, 1920}));
}

TEST_F(WindowDriverTest, BackKeyPauseAndClosing) {
    int backs = 0;
    input.onBackKey.addListener([&] { ++backs; });
    auto* probe = e.createObject("Probe").addComponent<PauseProbe>();
    SDL_Event escape{};
    escape.type = SDL_KEYUP;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(
        run({{escape},
             // Minimised frames are skipped, so it comes back within the same batch.
             {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
              windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
             {quit},
             {escape}}),
        0);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false})) << "once each way, not per event";
    EXPECT_EQ(frames, 3u) << "closing ends the run at once";
}

}  // namespace
