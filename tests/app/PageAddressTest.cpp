#include "app/PageAddress.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/TempDirectory.h"

namespace {

// The page's address is outside input: it may pick a level and one of the game's own
// scripts, nothing else, and nothing it says reaches a path outside the Scripts folder.
TEST(PageAddress, TakesALevelAndOneOfTheGamesOwnScriptsOnly) {
    TempDirectory data;
    std::filesystem::create_directories(data / "Scripts" / "Scenarios");
    std::ofstream(data / "Scripts" / "Level1-solution.txt") << "print hi\n";
    std::ofstream(data / "Scripts" / "Scenarios" / "first-start.txt") << "print hi\n";
    std::ofstream(data / "secret.txt") << "print hi\n";
    std::filesystem::create_directories(data / "Scripts" / "Folder.txt");

    struct Case {
        const char* query;
        int level;  // 0: none
        const char* script;  // relative to Scripts, "" for none
        size_t problems;
    };
    const Case cases[] = {
        {"", 0, "", 0},
        {"?", 0, "", 0},
        {"?level=1&script=Level1-solution", 1, "Level1-solution.txt", 0},
        {"script=Scenarios/first-start", 0, "Scenarios/first-start.txt", 0},
        {"?level=29", 29, "", 0},
        {"?level=0", 0, "", 1},
        {"?level=30", 0, "", 1},
        {"?level=1x", 0, "", 1},
        {"?level=+1", 0, "", 1},
        {"?level=99999999999999999999", 0, "", 1},
        {"?level", 0, "", 1},
        {"?script=../secret", 0, "", 1},
        {"?script=%2e%2e/secret", 0, "", 1},
        {"?script=/etc/passwd", 0, "", 1},
        {"?script=Scenarios//first-start", 0, "", 1},
        {"?script=a/b/c", 0, "", 1},
        {"?script=Level1-solution.txt", 0, "", 1},
        {"?script=Missing", 0, "", 1},
        {"?script=Folder", 0, "", 1},
        {"?script=", 0, "", 1},
        {"?data-dir=/tmp&remote-config=x", 0, "", 2},
        {"?&&level=2&", 2, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const PageAddress a = PageAddress::parse(c.query, data.path());
        EXPECT_EQ(a.level.value_or(0), c.level);
        if (*c.script) {
            EXPECT_EQ(a.script, data / "Scripts" / c.script);
        } else {
            EXPECT_TRUE(a.script.empty()) << a.script;
        }
        EXPECT_EQ(a.problems.size(), c.problems);
    }
}

// A problem quotes the address without its odd characters, so a log line cannot be forged.
TEST(PageAddress, ProblemsQuoteNoControlCharacters) {
    TempDirectory data;
    const PageAddress a = PageAddress::parse("?script=a\nb&x\r=1", data.path());
    ASSERT_EQ(a.problems.size(), 2u);
    for (const auto& p : a.problems) EXPECT_EQ(p.find_first_of("\r\n"), std::string::npos) << p;
}

}  // namespace
