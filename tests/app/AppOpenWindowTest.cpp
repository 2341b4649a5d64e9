/*
 * Runs the game binary on a virtual display, hides and restores its window with xdotool, and
 * counts the app-open lines in its log. The game runs through the shell on a second thread, while
 * a script keeps it alive and prints READY when the window steps may begin. The steps build on one
 * another, because the count covers the whole log since the start.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>

#include "support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

// A file that does not exist yet reads as empty text, so the polling below can start before the
// game has written anything.
std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The game in a real window on a virtual display: alt-tabbing away and back shows no app-open
// advert, a minimise shorter than the settings' minimum shows none, a longer one shows one.
TEST(AppOpenWindow, OnlyAWindowLongEnoughOutOfSightShowsAnAppOpenAdvertOnReturn) {
    if (std::system("command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    TempDirectory dir;
    // The game's data with a 2 s minimum, so the test need not stay away for 30 s.
    const fs::path root = dir.path() / "root";
    // Works on a copy, so the source data keeps its own minimum.
    fs::copy(PH_SOURCE_DATA_DIR, root, fs::copy_options::recursive);
    std::string settings = readFile(root / "settings.json");
    // The pattern has to match the settings text to the letter, spacing and value included, for
    // the replacement to happen.
    settings = std::regex_replace(settings, std::regex("\"appOpenMinimumAwaySeconds\": 30"),
                                  "\"appOpenMinimumAwaySeconds\": 2");
    std::ofstream(root / "settings.json") << settings;

    // Gives a number from 140 to 189, so that test processes running side by side tend to get
    // different displays. Process 1234 uses :174.
    const std::string display = ":" + std::to_string(140 + getpid() % 50);
    pid_t xvfb = fork();
    if (xvfb == 0) {
        execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "800x1000x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // Reached only if Xvfb could not be started; _exit() ends the child without running the
        // test program's exit handlers.
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const fs::path data = dir.path() / "data", script = dir.path() / "stay.txt";
    // The 11 s after READY must outlast the window steps, whose fixed waits alone add up to 6.3 s.
    // Longer waits below need a longer script.
    std::ofstream(script) << "wait-real 3\nprint READY\nwait-real 11\n";
    const fs::path out = dir.path() / "out.txt";
    const std::string game = "DISPLAY=" + display + " SDL_AUDIODRIVER=dummy PRANKHOUSE_DATA=" +
                             root.string() + " " + PH_BINARY +
                             " --quiet --consent-region other --data-dir " + data.string() +
                             " --script " + script.string() + " > " + out.string() + " 2>&1";
    std::thread player([&] { std::system(game.c_str()); });
    // Polls 100 times at 100 ms, so the game gets about 10 s to reach READY.
    for (int i = 0; i < 100 && readFile(out).find("READY") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_NE(readFile(out).find("READY"), std::string::npos) << readFile(out);

    // In these commands %1 is the first window the search found. The timeout ends a command whose
    // --sync would otherwise wait without limit.
    auto x = [&](const std::string& command) {
        return std::system(("DISPLAY=" + display + " timeout 10 xdotool " + command).c_str());
    };
    auto shows = [&] { return count(readFile(data / "prankhouse.log"), "GT >> Admob:appOpen:Show"); };
    auto away = [&](double seconds) {
        EXPECT_EQ(x("search --sync --name 'Prank House' windowunmap --sync %1"), 0);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        // The window must be mapped before it takes the focus, as X refuses to focus a window that
        // is not viewable.
        EXPECT_EQ(x("search --name 'Prank House' windowmap --sync %1 windowfocus --sync %1"), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    };
    // Another window takes the focus (the root window stands in for one) and gives it back.
    EXPECT_EQ(x("search --sync --name 'Prank House' windowfocus --sync %1"), 0);
    // xwininfo prints the root window's id among other text, and sed cuts out the hexadecimal
    // number for xdotool.
    EXPECT_EQ(std::system(("DISPLAY=" + display +
                           " timeout 10 sh -c 'xdotool windowfocus $(xwininfo -root | sed -n "
                           "\"s/.*Window id: \\(0x[0-9a-f]*\\).*/\\1/p\")'")
                              .c_str()),
              0);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(x("search --name 'Prank House' windowfocus --sync %1"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(shows(), 0) << "a focus change is no return from away";

    // With the minimum at 2 s, 0.5 s away is too short and the 3 s below are long enough.
    away(0.5);
    EXPECT_EQ(shows(), 0) << "back before the minimum time";
    away(3.0);
    EXPECT_EQ(shows(), 1) << readFile(data / "prankhouse.log");

    // The join waits for the script to run out, so the output is complete for the last check and
    // the display outlives the game.
    player.join();
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    EXPECT_NE(readFile(out).find("in a window"), std::string::npos) << readFile(out);
}

}  // namespace
