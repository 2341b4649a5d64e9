/*
 * Opens the same log file five times in a temporary folder, as five runs of the game would, then
 * checks the current file's lines and the numbered older files beside it.
 */
#include "engine/util/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/TempDirectory.h"

namespace {

using engine::Log;

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each run starts a fresh log; the last few runs' logs stay beside it, the oldest go.
TEST(Log, EachRunStartsAFreshTimestampedFileAndKeepsAFewOldOnes) {
    TempDirectory dir;
    const auto file = dir / "game.log";
    // Echoing is a static setting shared by the whole test program, so it is put back after the
    // last write.
    Log::setEchoToStderr(false);
    for (int run = 1; run <= 5; ++run) {
        ASSERT_TRUE(Log::openFile(file, 3));
        Log::info("run " + std::to_string(run));
        Log::warning("careful");
    }
    Log::closeFile();
    Log::setEchoToStderr(true);

    const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} run 5\n)"
                          R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} warning: careful\n)");
    EXPECT_TRUE(std::regex_match(read(file), line)) << read(file);
    // With three old files kept, run 5 is in game.log, run 4 in .1, run 3 in .2 and run 2 in .3;
    // run 1 has been dropped, so .4 must not exist.
    for (int back = 1; back <= 3; ++back) {
        auto old = file;
        old += "." + std::to_string(back);
        EXPECT_NE(read(old).find("run " + std::to_string(5 - back) + "\n"), std::string::npos)
            << old;
    }
    auto oldest = file;
    oldest += ".4";
    EXPECT_FALSE(std::filesystem::exists(oldest));
}

}  // namespace
