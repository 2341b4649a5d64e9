/*
 * Plays the showcase scene through the game binary and judges it from outside, by exit status,
 * printed output and screenshot pixels. Two tests run headless. The third opens a window on a
 * virtual X display, and there the order matters: the display starts first, then the game on its
 * own thread, and the click is sent only once the script has printed READY.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/TempDirectory.h"
#include "GameBinary.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = PH_TEST_FIXTURES;

// Hides the helper of the same name, hence the leading :: in the call. Output is appended to the
// caller's string, not assigned.
int runGame(const std::string& args, std::string* out = nullptr) {
    GameRun r = ::runGame(args);
    if (out) *out += r.out;
    return r.status;
}

struct Rgb {
    int r, g, b;
};

// Rows are found by pitch, in bytes, since a row may be padded beyond its pixels. The value starts
// at zero because a pixel may fill only three of its four bytes. Nothing checks the bounds, so x
// and y must lie inside the surface.
Rgb pixel(SDL_Surface* s, int x, int y) {
    Uint32 v = 0;
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    std::memcpy(&v, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
}

TEST(Showcase, ScriptTapsPinsAndTheLampButton) {
    TempDirectory dir;
    std::string out;
    int rc = runGame("--headless --quiet --data-dir " + dir.path().string() +
                         " --scene Scenes/Showcase --script " +
                         (kFixtures / "scripts/showcase.txt").string(),
                     &out);
    EXPECT_EQ(rc, 0) << out;
}

TEST(Showcase, ScreenshotAfterThreeSecondsShowsTheSettledPile) {
    TempDirectory dir;
    fs::path png = dir.path() / "showcase.png";
    std::string out;
    ASSERT_EQ(
        runGame("--headless --quiet --data-dir " + dir.path().string() +
                    " --scene Scenes/Showcase --screenshot " + png.string() + " --screenshot-at 3",
                &out),
        0)
        << out;
    SDL_Surface* s = IMG_Load(png.string().c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    ASSERT_EQ(s->w, 1080);
    ASSERT_EQ(s->h, 1920);
    // The camera's background colour in a corner.
    Rgb corner = pixel(s, 5, 5);
    EXPECT_NEAR(corner.r, 0xf3, 2);
    EXPECT_NEAR(corner.g, 0xea, 2);
    EXPECT_NEAR(corner.b, 0xd8, 2);
    // Ball blue fills much of the container's bottom band and nothing above the zone.
    auto blueShare = [&](int y0, int y1) {
        // Samples every third pixel each way. For rows 1400 to 1520 that is 40 rows of 227
        // columns, 9080 samples, so a share of 0.4 means 3632 blue ones.
        int blue = 0, all = 0;
        for (int y = y0; y < y1; y += 3)
            for (int x = 200; x < 880; x += 3, ++all) {
                Rgb p = pixel(s, x, y);
                if (p.b > 180 && p.r < 110 && p.g > 110 && p.g < 170) ++blue;
            }
        return static_cast<double>(blue) / all;
    };
    double pile = blueShare(1400, 1520);
    double air = blueShare(1000, 1150);
    EXPECT_GT(pile, 0.4) << "pile share " << pile;
    EXPECT_LT(air, 0.01) << "air share " << air;
    SDL_FreeSurface(s);
}

// Starts a virtual X display, plays the showcase in a real window and clicks its button.
TEST(Showcase, RealWindowUnderXvfbReactsToAClick) {
    if (std::system("command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    TempDirectory dir;
    // Takes a display number from 90 to 139 by process id, so test processes running side by side
    // seldom collide; id 1234 gives :124.
    std::string display = ":" + std::to_string(90 + getpid() % 50);
    pid_t xvfb = fork();
    if (xvfb == 0) {
        execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "800x1000x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // Reached only if Xvfb could not be started. _exit ends the child without running the exit
        // handlers or flushing the buffers it copied from the test process.
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    fs::path script = dir.path() / "click.txt";
    // TOGGLED is printed only if the lamp goes inactive before the wait times out, so it is the
    // evidence that the click arrived.
    std::ofstream(script) << "wait-real 1\nprint READY\nwait-inactive Lamp 20\nprint TOGGLED\n";
    fs::path log = dir.path() / "out.txt";
    std::string game = "DISPLAY=" + display + " SDL_AUDIODRIVER=dummy " + PH_BINARY +
                       " --quiet --data-dir " + dir.path().string() +
                       " --scene Scenes/Showcase --script " + script.string() + " > " +
                       log.string() + " 2>&1";
    // std::system blocks until the game exits, so it needs a thread of its own while this one
    // watches the log and clicks.
    std::thread player([&] { std::system(game.c_str()); });
    auto readLog = [&] {
        std::ifstream in(log);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Polls for up to about ten seconds, as start-up time varies.
    for (int i = 0; i < 100 && readLog().find("READY") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_NE(readLog().find("READY"), std::string::npos) << readLog();
    // The button sits at the bottom centre of the 540 x 960 window.
    std::string click = "DISPLAY=" + display +
                        " timeout 20 xdotool search --sync --name 'Prank House' "
                        "mousemove --window %1 270 905 click 1";
    EXPECT_EQ(std::system(click.c_str()), 0);
    // The game must finish before its display is stopped and before the log is read for the last
    // time.
    player.join();
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    std::string text = readLog();
    EXPECT_NE(text.find("TOGGLED"), std::string::npos) << text;
    EXPECT_NE(text.find("in a window"), std::string::npos) << text;
}

}  // namespace
