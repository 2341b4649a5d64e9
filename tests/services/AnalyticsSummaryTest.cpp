/*
 * Checks the text report made from analytics events: totals, counts by kind and identifier, and a
 * table of level outcomes. Small builders make events in memory, which are described directly or
 * first written to a store file and printed from there. The printing function returns 0 for a
 * readable store, even an empty one, and 1 when there is none.
 */
#include "services/AnalyticsSummary.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "support/TempDirectory.h"
#include "engine/util/Log.h"
#include "services/AnalyticsEventStore.h"

using engine::AnalyticsEvent;
using engine::AnalyticsEventStore;
using engine::AnalyticsSummary;

namespace {

// Gives a fresh id on each call, since the store keeps only one event per id and would drop
// repeats.
std::string nextId() {
    static int next = 0;
    return "id" + std::to_string(++next);
}

AnalyticsEvent design(const std::string& session, const std::string& id, bool flagged = false) {
    AnalyticsEvent e;
    e.eventId = nextId();
    e.sessionId = session;
    e.kind = "design";
    e.identifier = id;
    if (flagged) e.problems = {"bad"};
    return e;
}

AnalyticsEvent progression(const std::string& session, const std::string& status, int mission) {
    AnalyticsEvent e;
    e.eventId = nextId();
    e.sessionId = session;
    e.kind = "progression";
    // Mission10 and Mission2 differ in digit count, so sorting them shows whether numbers are
    // compared by value.
    std::string phase = "Mission" + std::to_string(mission);
    e.identifier = status + ":TugTheCord:Episode1:" + phase;
    e.fields = {{"status", status},
                {"progression01", "TugTheCord"},
                {"progression02", "Episode1"},
                {"progression03", phase}};
    return e;
}

// Nine events in two sessions, one of them flagged. Each call makes new ids for all but the coins
// event, so two calls give equal reports only because ids are not printed.
std::vector<AnalyticsEvent> fixture() {
    AnalyticsEvent coins;
    coins.eventId = "coins";
    coins.sessionId = "s2";
    coins.kind = "resource";
    coins.identifier = "Source:Coins:LevelComplete:LevelComplete";
    return {
        design("s1", "MainMenu:Play:Tap"),
        progression("s1", "Start", 10),
        progression("s1", "Fail", 10),
        progression("s1", "Start", 10),
        progression("s1", "Complete", 10),
        design("s2", "MainMenu:Play:Tap"),
        progression("s2", "Start", 2),
        design("s2", "LevelFail::Retry", true),
        coins,
    };
}

TEST(AnalyticsSummaryTest, CountsKindsIdentifiersAndLevelOutcomes) {
    // Mission2 stands before Mission10 in both lists, which plain text order would reverse. The
    // two starts of Mission10 share one line, while its failure and completion fill the other
    // columns of the level table.
    const std::string expected =
        "9 events in 2 sessions, 1 flagged\n"
        "\n"
        "design: 3\n"
        "      1  LevelFail::Retry  (1 flagged)\n"
        "      2  MainMenu:Play:Tap\n"
        "\n"
        "progression: 5\n"
        "      1  Complete:TugTheCord:Episode1:Mission10\n"
        "      1  Fail:TugTheCord:Episode1:Mission10\n"
        "      1  Start:TugTheCord:Episode1:Mission2\n"
        "      2  Start:TugTheCord:Episode1:Mission10\n"
        "\n"
        "resource: 1\n"
        "      1  Source:Coins:LevelComplete:LevelComplete\n"
        "\n"
        "level                          starts  completions  failures\n"
        "TugTheCord:Episode1:Mission2        1            0         0\n"
        "TugTheCord:Episode1:Mission10       2            1         1\n";
    EXPECT_EQ(AnalyticsSummary::describe(fixture()), expected);
    EXPECT_EQ(AnalyticsSummary::describe({}), "0 events in 0 sessions, 0 flagged\n");
}

TEST(AnalyticsSummaryTest, NaturalOrderReadsNumbersAsNumbers) {
    // Equal values are settled by what follows or by leading zeros: 9 equals 09, so the x decides,
    // and 2 comes before 02. The last pair holds a number too large for 64 bits, so reading the
    // digits into an integer would overflow.
    const std::pair<std::string, std::string> ordered[] = {
        {"Mission2", "Mission10"},
        {"Mission9", "Mission09x"},
        {"a", "b"},
        {"Level", "Level1"},
        {"Mission2", "Mission02"},
        {"x99999999999999999999", "x100000000000000000000"},
    };
    for (const auto& [a, b] : ordered) {
        EXPECT_TRUE(AnalyticsSummary::naturalLess(a, b)) << a << " < " << b;
        // Both directions are tried, as a sort needs an order in which two items never each come
        // before the other.
        EXPECT_FALSE(AnalyticsSummary::naturalLess(b, a)) << b << " < " << a;
    }
    EXPECT_FALSE(AnalyticsSummary::naturalLess("Mission7", "Mission7"));
}

TEST(AnalyticsSummaryTest, PrintsAStoreFileAndFailsWithoutOne) {
    // The failing calls below are expected, so the log's echo is off until the end. The setting is
    // global and is switched back there.
    engine::Log::setEchoToStderr(false);
    TempDirectory dir;
    auto file = AnalyticsEventStore::fileIn(dir.path());
    {
        AnalyticsEventStore store(file, AnalyticsEventStore::OpenMode::CreateIfMissing);
        ASSERT_TRUE(store.append(fixture()));
    }
    std::ostringstream out;
    EXPECT_EQ(engine::printEventsSummary(file, out), 0);
    EXPECT_EQ(out.str(), "Analytics events in " + file.string() + "\n" +
                             AnalyticsSummary::describe(fixture()));

    // A missing file and a folder both give 1, and neither puts half a report into the stream.
    std::ostringstream none;
    EXPECT_EQ(engine::printEventsSummary(dir / "absent.sqlite", none), 1);
    EXPECT_EQ(engine::printEventsSummary(dir.path(), none), 1);
    EXPECT_TRUE(none.str().empty());
    engine::Log::setEchoToStderr(true);
}

// A start killed while it made the file leaves no table yet: that is a store with no events.
TEST(AnalyticsSummaryTest, AStoreNotYetMadeReadsAsEmpty) {
    TempDirectory dir;
    const auto file = AnalyticsEventStore::fileIn(dir.path());
    for (const char* made : {"", "PRAGMA journal_mode=WAL; PRAGMA user_version=0"}) {
        SCOPED_TRACE(*made ? "header only" : "empty file");
        // Each pass starts from a new file, so the second does not inherit what the first left.
        std::filesystem::remove(file);
        std::ofstream{file};
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, made, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        std::ostringstream out;
        // Success here, unlike the missing file above: the file exists and merely has no events.
        EXPECT_EQ(engine::printEventsSummary(file, out), 0);
        EXPECT_EQ(out.str(),
                  "Analytics events in " + file.string() + "\n" + AnalyticsSummary::describe({}));
    }
}

}  // namespace
