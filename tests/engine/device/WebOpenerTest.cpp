/*
 * Checks which addresses WebOpener accepts, how it rewrites store links for a browser tab, and how
 * it starts the opener program. A small shell script takes the opener's place and writes its
 * argument to a file, which the tests wait for and compare. Log lines are collected as well, so a
 * test can tell a logged address from an opened one.
 */
#include "engine/device/WebOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "support/TempDirectory.h"
#include "support/ScopedGlobals.h"
#include "engine/device/Application.h"
#include "engine/util/Log.h"

using engine::WebOpener;

namespace {

class WebOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEchoToStderr(false);
        // The lock lets a line be logged on one thread while a test reads the list on another.
        engine::Log::setSink([this](engine::Log::Level, const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        });
        // A stand-in opener that records its one argument, so nothing real opens.
        stub_ = dir_ / "opener";
        // The script writes to out.tmp and renames it to out when done, so openedWith, which waits
        // for out to exist, never reads half an address. With '%s' printf adds no newline and
        // leaves percent signs in the argument alone.
        std::ofstream(stub_) << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << (dir_ / "out.tmp").string()
                             << "\" && mv \"" << (dir_ / "out.tmp").string() << "\" \""
                             << (dir_ / "out").string() << "\"\n";
        // A newly written file is not executable, so the script could not be started without this.
        std::filesystem::permissions(stub_, std::filesystem::perms::owner_all);
        WebOpener::setOpenerProgram(stub_.string());
    }
    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // What the stub received, once it has run (empty if it never ran).
    std::string openedWith(std::chrono::milliseconds wait) {
        // Looks every 5 ms and stops as soon as the file exists, so a long wait costs time only
        // when nothing opens. Tests that expect no opening sit through the whole wait.
        auto until = std::chrono::steady_clock::now() + wait;
        while (!std::filesystem::exists(dir_ / "out") && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ifstream in(dir_ / "out");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ScopedGlobals globals_;
    TempDirectory dir_;
    std::filesystem::path stub_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

TEST_F(WebOpenerTest, OnlyWebAndStoreAddressesAreAllowed) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // The scheme matches in any case but needs something after it. A space, tab or newline
    // anywhere refuses the address, even in front, and so does a bare option or path.
    const Case cases[] = {
        {"https://prankhouse.example/privacy", true},
        {"http://prankhouse.example/terms", true},
        {"market://details?id=com.prankhouse.game", true},
        {"HTTPS://PRANKHOUSE.EXAMPLE/", true},
        {"https://", false},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"/usr/bin/xterm", false},
        {"https://a.example/ b", false},
        {"https://a.example/\nrm -rf", false},
        {"https://a.example/\t", false},
        {" https://a.example/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(WebOpener::isAllowed(c.url), c.allowed) << c.url;
    // The 18 characters in front are fine by themselves, so the 5018 in total are refused for
    // their length.
    EXPECT_FALSE(WebOpener::isAllowed("https://a.example/" + std::string(5000, 'a')));
}

// The web page opens a tab: a store page becomes the store's web page, refused addresses
// and other store links open nothing.
TEST_F(WebOpenerTest, ABrowserTabGetsTheAddressOrTheStoresWebPage) {
    // The second text is the expected tab address; an empty one means that no tab opens.
    const std::pair<const char*, const char*> cases[] = {
        {"https://prankhouse.example/privacy", "https://prankhouse.example/privacy"},
        {"market://details?id=com.prankhouse.game",
         "https://play.google.com/store/apps/details?id=com.prankhouse.game"},
        {"MARKET://details?id=x", "https://play.google.com/store/apps/details?id=x"},
        {"market://search?q=prank", ""},
        {"javascript:alert(1)", ""},
        {"market://details?id=a b", ""},
    };
    for (const auto& [url, tab] : cases) EXPECT_EQ(WebOpener::browserAddress(url), tab) << url;
}

TEST_F(WebOpenerTest, HeadlessOnlyLogsTheAddress) {
    // Headless, open still returns true although no program starts: the log line stands in for the
    // opening.
    engine::Application::setHeadless(true);
    EXPECT_TRUE(WebOpener::open("market://details?id=com.prankhouse.game"));
    EXPECT_EQ(lines(),
              std::vector<std::string>{"Open URL: market://details?id=com.prankhouse.game"});
    EXPECT_EQ(openedWith(std::chrono::milliseconds(200)), "");
}

TEST_F(WebOpenerTest, RefusedAddressStartsNothingAndLogsNoOpen) {
    for (bool headless : {true, false}) {
        engine::Application::setHeadless(headless);
        // The escape byte starts a terminal sequence, which would act on the terminal if the
        // refused address were logged as it is.
        EXPECT_FALSE(WebOpener::open("file:///etc/passwd\x1b[2J"));
    }
    EXPECT_EQ(openedWith(std::chrono::milliseconds(200)), "");
    for (const std::string& line : lines()) {
        EXPECT_EQ(line.find("Open URL"), std::string::npos) << line;
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << "control character logged";
    }
}

TEST_F(WebOpenerTest, AddressReachesTheOpenerAsOneUninterpretedArgument) {
    // This file appears only if a shell interprets the address, because both touch commands in it
    // name this path.
    const std::string marker = (dir_ / "pwned").string();
    // ${IFS} takes the place of a space, which isAllowed would refuse. The closing characters
    // would break up the argument if it were pasted into a command line.
    const std::string url =
        "https://a.example/?q=$(touch${IFS}" + marker + ")&x=`touch${IFS}" + marker + "`;|'\"";
    ASSERT_TRUE(WebOpener::isAllowed(url));
    EXPECT_TRUE(WebOpener::open(url));
    EXPECT_EQ(openedWith(std::chrono::seconds(10)), url);
    // Asked only after the opener has reported its argument, so a touch run on the way there would
    // already show.
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(WebOpenerTest, MissingOpenerIsReportedNotThrown) {
    WebOpener::setOpenerProgram((dir_ / "no-such-opener").string());
    EXPECT_FALSE(WebOpener::open("https://prankhouse.example/"));
}

}  // namespace
