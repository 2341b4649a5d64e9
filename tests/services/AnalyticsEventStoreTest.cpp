/*
 * Checks that the SQLite event store keeps events through retried batches, foreign or damaged
 * files, stale logs and two users at once. Tests write through a store opened with CreateIfMissing
 * and often look again through one opened with ExistingOnly, which must leave the files as they
 * are. Many stores live in a block or a single expression, because closing one is what frees its
 * companion files for the next step.
 */
#include "services/AnalyticsEventStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "support/StoreDamage.h"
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
    // The event_id field carries the identifier, while the id that guards against duplicates is
    // eventId.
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
    auto events = store.readAll();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].eventId, "a");
    EXPECT_EQ(events[0].sessionId, "session");
    EXPECT_DOUBLE_EQ(events[0].clientTime, 1700000000.25);
    EXPECT_EQ(events[0].kind, "design");
    EXPECT_EQ(events[0].fields["event_id"], "MainMenu:Play:Tap");
    EXPECT_FALSE(events[0].flagged());
    EXPECT_EQ(events[1].problems, flagged.problems);
    EXPECT_EQ(events[2].fields["event_id"], "Caf\xef\xbf\xbd");
    EXPECT_EQ(store.integrityCheck(), "ok");
}

TEST(AnalyticsEventStoreTest, OpeningForReadingRefusesWhatIsNotAStore) {
    TempDirectory dir;
    EXPECT_THROW(
        AnalyticsEventStore(dir / "absent.sqlite", AnalyticsEventStore::OpenMode::ExistingOnly),
        AnalyticsEventStoreError);
    // The refused open must not leave a new file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "absent.sqlite"));

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // open.
    std::ofstream(dir / "text.sqlite") << "hello";
    EXPECT_THROW(
        AnalyticsEventStore(dir / "text.sqlite", AnalyticsEventStore::OpenMode::ExistingOnly),
        AnalyticsEventStoreError);

    sqlite3* db = nullptr;
    sqlite3_open((dir / "other.sqlite").string().c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (k TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_THROW(
        AnalyticsEventStore(dir / "other.sqlite", AnalyticsEventStore::OpenMode::ExistingOnly),
        AnalyticsEventStoreError);

    // The same foreign database is accepted in the creating mode and simply holds no events.
    AnalyticsEventStore reader(dir / "other.sqlite",
                               AnalyticsEventStore::OpenMode::CreateIfMissing);
    EXPECT_EQ(reader.count(), 0u);
}

// Makes count events with consecutive ids: batch(23, 84) gives id23 to id106. The 80 filler
// characters make each row take real room in the file.
std::vector<AnalyticsEvent> batch(int first, int count) {
    std::vector<AnalyticsEvent> events;
    for (int i = first; i < first + count; ++i)
        events.push_back(event("id" + std::to_string(i), "Level:Play:" + std::string(80, 'x')));
    return events;
}

constexpr auto create = AnalyticsEventStore::OpenMode::CreateIfMissing;
constexpr auto existing = AnalyticsEventStore::OpenMode::ExistingOnly;

// An older log of the store copied back over it (107 events would read as 23), or another
// store's log: kept aside by the game, read around by a reader, never replayed.
TEST(AnalyticsEventStoreTest, AStaleLogIsNeverReplayed) {
    for (bool own : {true, false}) {
        SCOPED_TRACE(own ? "older log of the store" : "another store's log");
        TempDirectory dir;
        const auto file = dir / "events.sqlite";
        const auto kept = dir / "stale-copy";
        {
            AnalyticsEventStore store(file, create);
            ASSERT_TRUE(store.append(batch(0, 23)));
            // Copied while the store is open, because SQLite deletes the log when the last
            // connection closes cleanly. The copy knows only the first 23 events.
            if (own) std::filesystem::copy_file(file.string() + "-wal", kept);
            ASSERT_TRUE(store.append(batch(23, 84)));
        }
        if (!own) {
            AnalyticsEventStore other(dir / "other.sqlite", create);
            ASSERT_TRUE(other.append(batch(500, 5)));
            std::filesystem::copy_file(dir / "other.sqlite-wal", kept);
        }
        // copy_file fails if the target exists, so this step also relies on the closed store
        // having left no log.
        std::filesystem::copy_file(kept, file.string() + "-wal");
        // 23 + 84 = 107: the reader sees the whole store despite the old log beside it.
        EXPECT_EQ(AnalyticsEventStore(file, existing).count(), 107u);
        EXPECT_TRUE(std::filesystem::exists(file.string() + "-wal")) << "a reader moves nothing";
        AnalyticsEventStore store(file, create);
        EXPECT_EQ(store.count(), 107u);
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".stale-wal"));
        // Setting the log aside must leave the store writable; id200 is not in it yet.
        EXPECT_TRUE(store.append(batch(200, 1)));
    }
}

// The game started twice: each start's events stay, whichever start judges the log.
TEST(AnalyticsEventStoreTest, StoresOpenAtOnceKeepEachOthersLog) {
    TempDirectory dir;
    const auto file = dir / "events.sqlite";
    constexpr int starts = 40;
    std::atomic<bool> failed{false};
    // Opens and closes the store on every round, so one thread's log comes and goes while the
    // other may be using it. The name in front keeps the ids of the two threads apart.
    auto play = [&](const std::string& who) {
        for (int i = 0; i < starts; ++i) {
            try {
                AnalyticsEventStore store(file, AnalyticsEventStore::OpenMode::CreateIfMissing);
                if (!store.append({event(who + std::to_string(i), "Game:Start")})) failed = true;
            } catch (const AnalyticsEventStoreError&) {
                // An exception leaving a thread's function would end the process, so it becomes a
                // flag that is checked after the joins.
                failed = true;
            }
        }
    };
    std::thread milo(play, "milo");
    std::thread pia(play, "pia");
    milo.join();
    pia.join();
    EXPECT_FALSE(failed);
    AnalyticsEventStore reopened(file, AnalyticsEventStore::OpenMode::CreateIfMissing);
    EXPECT_EQ(reopened.count(), 2u * starts);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".stale-wal"));
}

TEST(AnalyticsEventStoreTest, ABadCompanionIsMovedAsideNotTheEvents) {
    for (const char* suffix : {"-wal", "-journal"}) {
        for (bool fifo : {false, true}) {
            SCOPED_TRACE(std::string(suffix) + (fifo ? " fifo" : " folder"));
            TempDirectory dir;
            const auto file = dir / "events.sqlite";
            // The temporary store closes at the end of the statement, leaving the companion's name
            // free for the obstacle.
            ASSERT_TRUE(AnalyticsEventStore(file, create).append(batch(0, 10)));
            putInTheWay(file.string() + suffix, fifo);
            // The reader copes with the obstacle in place; the store opened next for writing has
            // to get past it and still take an eleventh event.
            EXPECT_EQ(AnalyticsEventStore(file, existing).count(), 10u);
            AnalyticsEventStore store(file, create);
            EXPECT_TRUE(store.append(batch(10, 1)));
            EXPECT_EQ(store.count(), 11u);
        }
    }
}

// The page new events go to overwritten: every batch failed for ever. The first failing
// batch mends the store from what can be read and is stored after all.
TEST(AnalyticsEventStoreTest, ADamagedPageIsMendedByTheNextBatch) {
    TempDirectory dir;
    const auto file = dir / "events.sqlite";
    ASSERT_TRUE(AnalyticsEventStore(file, create).append(batch(0, 400)));
    ASSERT_NE(damageLeafPage(file, "events", true), 0);
    {
        AnalyticsEventStore store(file, create);
        EXPECT_FALSE(store.repaired()) << "checked at the first open, not at every start";
        std::string error;
        EXPECT_TRUE(store.append(batch(400, 23), &error)) << error;
        EXPECT_TRUE(store.repaired());
        EXPECT_EQ(store.integrityCheck(), "ok");
    }
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged"));
    const auto events = AnalyticsEventStore(file, existing).readAll();
    EXPECT_GT(events.size(), 300u);
    // 400 + 23 would be 423 events. Fewer shows the damage did cost some rows, and more than 300
    // that the rest were recovered.
    EXPECT_LT(events.size(), 423u);
    // The last id of batch(400, 23) is 400 + 23 - 1 = 422.
    EXPECT_EQ(events.back().eventId, "id422") << "the order of storing is kept";
}

}  // namespace
