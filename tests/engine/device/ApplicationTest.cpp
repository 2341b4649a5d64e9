/*
 * Checks the process-wide state behind Application: where the data directory lies, the identity
 * taken from the current Settings, and the quit flag. This state outlives a single test, so the
 * tests that change it put it back at the end.
 */
#include "engine/device/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/ScopedEnv.h"
#include "support/TempDirectory.h"
#include "engine/util/Log.h"
#include "engine/data/Settings.h"

using engine::Application;

namespace {


TEST(ApplicationTest, DataDirectoryFollowsXdgRules) {
    // A fixed home makes the fallback paths below the same on every machine.
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(Application::defaultDataDirectory(), "/srv/data/prankhouse");
    }
    // The XDG rules ignore a relative path and treat an empty value as unset, so both fall back to
    // the home directory.
    for (const char* ignored : {"relative/dir", ""}) {
        ScopedEnv xdg("XDG_DATA_HOME", ignored);
        EXPECT_EQ(Application::defaultDataDirectory(), "/home/player/.local/share/prankhouse")
            << ignored;
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(Application::defaultDataDirectory(), "/home/player/.local/share/prankhouse");
}

TEST(ApplicationTest, OverriddenDataDirectoryIsCreatedOrReportedUnusable) {
    TempDirectory dir;
    Application::setDataDirectory(dir / "a/b/prankhouse");
    EXPECT_EQ(Application::dataDirectory(), dir / "a/b/prankhouse");
    EXPECT_TRUE(Application::ensureDataDirectory());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/prankhouse"));

    // A plain file cannot have a directory below it, so creating "file/prankhouse" has to fail.
    std::ofstream(dir / "file") << "x";
    Application::setDataDirectory(dir / "file/prankhouse");
    engine::Log::setEchoToStderr(false);
    EXPECT_FALSE(Application::ensureDataDirectory());
    engine::Log::setEchoToStderr(true);

    // An empty path withdraws the override, which also frees later tests from the temporary
    // directory.
    Application::setDataDirectory({});
    EXPECT_EQ(Application::dataDirectory(), Application::defaultDataDirectory());
}

TEST(ApplicationTest, IdentityComesFromTheCurrentSettings) {
    // With no current settings the version is an empty string, not an error.
    engine::Settings::setCurrent(nullptr);
    EXPECT_EQ(Application::version(), "");
    engine::Settings settings = engine::Settings::load(engine::Settings::defaultFile());
    engine::Settings::setCurrent(&settings);
    EXPECT_EQ(Application::version(), PH_VERSION);
    EXPECT_EQ(Application::productName(), "Prank House");
    EXPECT_EQ(Application::packageIdentifier(), "com.prankhouse.game");
    // setCurrent was given the address of a local, which must be dropped before that local dies.
    engine::Settings::setCurrent(nullptr);
}

TEST(ApplicationTest, QuitIsAFlagTheLoopReads) {
    Application::clearQuitRequest();
    EXPECT_FALSE(Application::quitRequested());
    Application::quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::clearQuitRequest();
}

}  // namespace
