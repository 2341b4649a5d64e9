#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "GameBinary.h"
#include "support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

GameRun shell(const std::string& command) {
    GameRun r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Installed under a prefix, the game runs from anywhere on the data beside it.
TEST(Install, TheInstalledGameFindsItsOwnDataAndShipsADesktopEntry) {
    TempDirectory prefix;
    GameRun install = shell(std::string("'") + PH_CMAKE + "' --install '" + PH_BUILD_DIR +
                            "' --prefix '" + prefix.path().string() + "'");
    ASSERT_EQ(install.status, 0) << install.out;

    const fs::path binary = prefix / "bin/prankhouse";
    ASSERT_TRUE(fs::is_regular_file(binary));
    // Players get the game without its debug information.
    for (const fs::path& file : {binary, prefix / "lib/prankhouse/prankhouse-window.so"}) {
        GameRun sections = shell("readelf -S '" + file.string() + "'");
        EXPECT_EQ(sections.status, 0) << sections.out;
        EXPECT_EQ(sections.out.find(".debug_info"), std::string::npos) << file;
    }
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/prankhouse/data/settings.json"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/scalable/apps/prankhouse.svg"));
    const std::string entry = read(prefix / "share/applications/prankhouse.desktop");
    for (const char* line : {"[Desktop Entry]\n", "Exec=prankhouse\n", "Icon=prankhouse\n",
                             "Type=Application\n", "Name=Prank House\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;

    // A scene taken out of the installed data cannot be found: the game reads that data,
    // not the checkout's.
    fs::remove(prefix / "share/prankhouse/data/Scenes/Showcase.json");
    const std::string run = "cd / && env -u PRANKHOUSE_DATA '" + binary.string() +
                            "' --headless --data-dir '" + (prefix / "saves").string() + "'";
    GameRun played = shell(run + " --frames 30");
    EXPECT_EQ(played.status, 0) << played.out;
    EXPECT_NE(played.out.find("ran 30 frames"), std::string::npos) << played.out;
    GameRun missing = shell(run + " --scene Scenes/Showcase --frames 1");
    EXPECT_EQ(missing.status, 1) << missing.out;
    EXPECT_NE(missing.out.find("Scenes/Showcase.json:/: file not found"), std::string::npos)
        << missing.out;

    // SDL and its libraries come with the window module, loaded only for a window or a
    // picture: a headless start maps none of them.
    GameRun loaded = shell("LD_TRACE_LOADED_OBJECTS=1 '" + binary.string() + "'");
    EXPECT_EQ(loaded.status, 0) << loaded.out;
    EXPECT_EQ(loaded.out.find("libSDL2"), std::string::npos) << loaded.out;
    const fs::path picture = prefix / "shot.png";
    const std::string shot = run + " --frames 30 --screenshot '" + picture.string() +
                             "' --screenshot-at 0.2";
    GameRun pictured = shell(shot);
    EXPECT_EQ(pictured.status, 0) << pictured.out;
    EXPECT_TRUE(fs::is_regular_file(picture));
    // Without the module the picture fails with the reason, and the run says so.
    fs::remove(prefix / "lib/prankhouse/prankhouse-window.so");
    GameRun unpictured = shell(shot);
    EXPECT_EQ(unpictured.status, 1) << unpictured.out;
    EXPECT_NE(unpictured.out.find("prankhouse-window.so is missing"), std::string::npos)
        << unpictured.out;
}

}  // namespace
