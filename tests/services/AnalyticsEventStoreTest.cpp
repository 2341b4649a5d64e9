/*
 * Runs the event store against real SQLite files in a temporary directory. What is appended must
 * read back whole, in order and once for each id, and a file that is no store must be refused when
 * it has to exist already. The open mode decides whether a missing or foreign file is an error or
 * gets set up.
 */
#include "services/AnalyticsEventStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "support/TempDirectory.h"

using engine::AnalyticsEvent;
using engine::AnalyticsEventStore;
using engine::AnalyticsEventStoreError;

namespace {

AnalyticsEvent event(const std::string& id, const std::string& identifier) {
    AnalyticsEvent e;
    e.eventId = id;
    e.sessionId = "session";
    e.clientTime = 1700000000.25;
    e.kind = "design";
    e.identifier = identifier;
    e.fields = {{"event_id", identifier}};
    return e;
}

TEST(AnalyticsEventStoreTest, KeepsEveryFieldAndNeverStoresAnIdTwice) {
    TempDirectory dir;
    AnalyticsEventStore store(dir / "events.sqlite",
                              AnalyticsEventStore::OpenMode::CreateIfMissing);
    auto flagged = event("b", "Bad::Id");
    flagged.problems = {"event id: part 2: empty"};
    // Not UTF-8: kept as a replacement character rather than losing the batch.
    auto odd = event("c", "Caf\xe9");
    std::vector<AnalyticsEvent> batch = {event("a", "MainMenu:Play:Tap"), flagged, odd};
    ASSERT_TRUE(store.append(batch));
    // A batch retried after a commit whose outcome was unknown must not duplicate.
    ASSERT_TRUE(store.append(batch));
    // The three ids were appended twice, so three events rather than six show that the second
    // append succeeded by skipping them.
    auto events = store.readAll();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].eventId, "a");
    EXPECT_EQ(events[0].sessionId, "session");
    EXPECT_DOUBLE_EQ(events[0].clientTime, 1700000000.25);
    EXPECT_EQ(events[0].kind, "design");
    EXPECT_EQ(events[0].fields["event_id"], "MainMenu:Play:Tap");
    EXPECT_FALSE(events[0].flagged());
    EXPECT_EQ(events[1].problems, flagged.problems);
    // The lone byte E9 is not valid UTF-8; it comes back as EF BF BD, the encoding of U+FFFD.
    EXPECT_EQ(events[2].fields["event_id"], "Caf\xef\xbf\xbd");
    EXPECT_EQ(store.integrityCheck(), "ok");
}

TEST(AnalyticsEventStoreTest, OpeningForReadingRefusesWhatIsNotAStore) {
    TempDirectory dir;
    EXPECT_THROW(
        AnalyticsEventStore(dir / "absent.sqlite", AnalyticsEventStore::OpenMode::ExistingOnly),
        AnalyticsEventStoreError);
    // A refused open must not leave a new, empty database behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "absent.sqlite"));

    std::ofstream(dir / "text.sqlite") << "hello";
    EXPECT_THROW(
        AnalyticsEventStore(dir / "text.sqlite", AnalyticsEventStore::OpenMode::ExistingOnly),
        AnalyticsEventStoreError);

    // A valid SQLite file with an unrelated table: the right file format alone does not make it a
    // store.
    sqlite3* db = nullptr;
    sqlite3_open((dir / "other.sqlite").string().c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (k TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_THROW(
        AnalyticsEventStore(dir / "other.sqlite", AnalyticsEventStore::OpenMode::ExistingOnly),
        AnalyticsEventStoreError);

    // The creating mode takes the very file just refused and finds no events in it.
    AnalyticsEventStore reader(dir / "other.sqlite",
                               AnalyticsEventStore::OpenMode::CreateIfMissing);
    EXPECT_EQ(reader.count(), 0u);
}

}  // namespace
