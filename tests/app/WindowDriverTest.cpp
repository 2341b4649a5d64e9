#include "app/WindowDriver.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/device/AppVisibility.h"
#include "engine/device/Screen.h"
#include "engine/ui/UiSystem.h"
#include "support/ScopedEnv.h"
#include "support/ScopedGlobals.h"
#include "support/TempDirectory.h"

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
        o.fitToDisplay = false;  // the clicks below are in the 540 x 960 window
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

// Losing the focus only covers the game; minimising or unmapping hides it, which is what an
// app-open advert on return asks about.
TEST_F(WindowDriverTest, HidingIsToldApartFromLosingTheFocus) {
    struct VisibilityProbe : Component {
        // How often the window had been hidden, at each pause and each resume.
        std::vector<int> timesHidden;
        void onApplicationPause(bool) override {
            timesHidden.push_back(AppVisibility::timesHidden());
        }
    };
    double clock = 0;
    AppVisibility::setClock([&] { return clock += 1; });
    auto* probe = e.createObject("Probe").addComponent<PauseProbe>();
    auto* visibility = e.createObject("Visibility").addComponent<VisibilityProbe>();
    EXPECT_EQ(run({{windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
                   {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
                    windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
                   {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_HIDDEN),
                    windowEvent(SDL_WINDOWEVENT_SHOWN),
                    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}}),
              0);
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false, true, false, true, false}));
    const int before = visibility->timesHidden.front();
    EXPECT_EQ(visibility->timesHidden,
              (std::vector<int>{before, before, before, before + 1, before + 1, before + 2}));
}

// A window that would not fit (a 1366 x 768 laptop) shrinks at its portrait shape.
TEST(WindowDriverFit, TheWindowFitsTheUsableAreaAtItsShape) {
    using S = WindowDriver::Size;
    struct Case {
        S wanted, usable, expected;
    } cases[] = {
        {{540, 960}, {1920, 1040}, {540, 960}},  // room to spare: as asked
        {{540, 960}, {1366, 728}, {387, 688}},   // a laptop less its panel and title bar
        {{540, 1170}, {1366, 728}, {317, 688}},  // the taller phone keeps its shape too
        {{540, 960}, {300, 2000}, {300, 533}},   // a narrow screen: the width decides
    };
    for (const Case& c : cases) {
        S got = WindowDriver::fitted(c.wanted, c.usable, 40);
        EXPECT_EQ(got, c.expected) << c.usable.width << " x " << c.usable.height << ": "
                                   << got.width << " x " << got.height;
    }
}

TEST_F(WindowDriverTest, F11AndAltEnterToggleFullscreen) {
    auto key = [](SDL_Keycode sym, Uint16 mod) {
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.sym = sym;
        ev.key.keysym.mod = mod;
        return ev;
    };
    std::vector<bool> full;
    WindowOptions o;
    o.vsync = false;
    o.frames = 8;
    const std::vector<SDL_Event> presses = {key(SDLK_F11, 0), key(SDLK_F11, 0),
                                            key(SDLK_RETURN, KMOD_LALT), key(SDLK_RETURN, 0)};
    o.afterFrame = [&] {
        SDL_Window* w = SDL_GetKeyboardFocus() ? SDL_GetKeyboardFocus() : SDL_GetWindowFromID(1);
        if (frames > 0 && frames <= presses.size() && w)
            full.push_back((SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
        if (frames < presses.size()) {
            SDL_Event ev = presses[frames];
            SDL_PushEvent(&ev);
        }
        ++frames;
    };
    EXPECT_EQ(WindowDriver::run(e, o), 0);
    EXPECT_EQ(full, (std::vector<bool>{true, false, true, true})) << "plain Enter does nothing";
}

// Under a window manager on a 1366 x 768 laptop screen the whole window, its frame included,
// stays on the screen at the game's shape.
TEST(WindowDriverFrame, TheFramedWindowFitsALaptopScreen) {
    if (std::system("command -v Xvfb && command -v openbox && command -v xwininfo && "
                    "command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb, openbox, xwininfo or xdotool is not installed";
    const std::string display = ":" + std::to_string(200 + getpid() % 50);
    auto start = [&](std::vector<const char*> argv) {
        pid_t pid = fork();
        if (pid == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            argv.push_back(nullptr);
            execvp(argv[0], const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        return pid;
    };
    const pid_t xvfb =
        start({"Xvfb", display.c_str(), "-screen", "0", "1366x768x24", "-nolisten", "tcp"});
    const pid_t wm = start({"openbox", "--sm-disable"});
    TempDirectory dir;
    const std::string game = "DISPLAY=" + display + " SDL_AUDIODRIVER=dummy " + PH_BINARY +
                             " --quiet --seconds 5 --data-dir '" + dir.path().string() +
                             "' >/dev/null 2>&1";
    std::thread player([&] { std::system(game.c_str()); });
    auto ask = [&](const std::string& command) {
        std::string out;
        if (FILE* p = popen(("DISPLAY=" + display + " timeout 10 " + command + " 2>&1").c_str(),
                            "r")) {
            char buf[512];
            while (std::fgets(buf, sizeof buf, p)) out += buf;
            pclose(p);
        }
        return out;
    };
    auto numbers = [](const std::string& text, const std::string& pattern, int count) {
        std::vector<int> got;
        std::smatch m;
        if (std::regex_search(text, m, std::regex(pattern)))
            for (int i = 1; i <= count; ++i) got.push_back(std::stoi(m[i]));
        got.resize(static_cast<std::size_t>(count), -9999);
        return got;
    };
    EXPECT_EQ(std::system(("DISPLAY=" + display +
                           " timeout 10 xdotool search --sync --name 'Prank House' >/dev/null")
                              .c_str()),
              0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::string info = ask("xwininfo -name 'Prank House'");
    const auto at = numbers(info, "upper-left X:\\s*(-?\\d+)[^]*upper-left Y:\\s*(-?\\d+)", 2);
    const auto size = numbers(info, "Width:\\s*(\\d+)[^]*Height:\\s*(\\d+)", 2);
    // Left, right, top, bottom, as the window manager tells them.
    const auto edge = numbers(ask("xprop -name 'Prank House' _NET_FRAME_EXTENTS"),
                              "= (\\d+), (\\d+), (\\d+), (\\d+)", 4);
    // The icon's width first: a window without one has no such property.
    const std::string icon = ask("xprop -name 'Prank House' -f _NET_WM_ICON 32c -len 8 _NET_WM_ICON");
    const std::vector<int> inside{at[0], at[1], size[0], size[1]};
    const std::vector<int> frame{at[0] - edge[0], at[1] - edge[2], size[0] + edge[0] + edge[1],
                                 size[1] + edge[2] + edge[3]};
    player.join();
    kill(wm, SIGTERM);
    waitpid(wm, nullptr, 0);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);

    EXPECT_GT(frame[3], inside[3]) << "the window manager drew no frame";
    EXPECT_GE(frame[0], 0);
    EXPECT_GE(frame[1], 0);
    EXPECT_LE(frame[0] + frame[2], 1366) << frame[0] << " + " << frame[2];
    EXPECT_LE(frame[1] + frame[3], 768) << frame[1] << " + " << frame[3];
    EXPECT_NEAR(static_cast<double>(inside[2]) / inside[3], 540.0 / 960.0, 0.01)
        << inside[2] << " x " << inside[3];
    // As large as the screen lets it be: the frame fills the height.
    EXPECT_GE(frame[3], 768 - 2);
    // The game's own picture for the frame and the task bar.
    EXPECT_NE(icon.find("_NET_WM_ICON(CARDINAL) = 256"), std::string::npos) << icon;
}

}  // namespace
