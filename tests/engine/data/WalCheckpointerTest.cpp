// Where the disk syncs happen: a shim over SQLite's default file system counts
// every sync by the thread that makes it.

#include "engine/data/WalCheckpointer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <thread>

#include "engine/data/PreferenceStore.h"
#include "services/AnalyticsEventStore.h"
#include "support/TempDirectory.h"

namespace {

// The thread that must not sync. It is atomic because countingSync reads it on whichever thread is
// syncing.
std::atomic<std::thread::id> watched;
std::atomic<int> watchedSyncs{0};
std::atomic<int> otherSyncs{0};
// The file system the shim forwards to. It has to be set before a database is opened, since
// countingOpen calls through it.
sqlite3_vfs* base = nullptr;

// SQLite holds only a sqlite3_file pointer, and realOf casts it back to this struct, so file must
// stay the first member.
struct CountingFile {
    sqlite3_file file;
    sqlite3_file* real;  // follows this struct in the same allocation
};

sqlite3_file* realOf(sqlite3_file* f) {
    return reinterpret_cast<CountingFile*>(f)->real;
}

// Picks the counter by the calling thread, then really syncs and returns that result, so SQLite
// still sees true errors.
int countingSync(sqlite3_file* f, int flags) {
    (std::this_thread::get_id() == watched.load() ? watchedSyncs : otherSyncs)++;
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}

// Every other method goes straight through.
const sqlite3_io_methods countingMethods = {
    3,
    [](sqlite3_file* f) {
        // A real file without a method table has nothing to close, so this reports success.
        int rc = realOf(f)->pMethods ? realOf(f)->pMethods->xClose(realOf(f)) : SQLITE_OK;
        return rc;
    },
    [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return realOf(f)->pMethods->xRead(realOf(f), b, n, o);
    },
    [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        return realOf(f)->pMethods->xWrite(realOf(f), b, n, o);
    },
    [](sqlite3_file* f, sqlite3_int64 s) { return realOf(f)->pMethods->xTruncate(realOf(f), s); },
    countingSync,
    [](sqlite3_file* f, sqlite3_int64* s) { return realOf(f)->pMethods->xFileSize(realOf(f), s); },
    [](sqlite3_file* f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); },
    [](sqlite3_file* f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); },
    [](sqlite3_file* f, int* r) {
        return realOf(f)->pMethods->xCheckReservedLock(realOf(f), r);
    },
    [](sqlite3_file* f, int op, void* a) {
        return realOf(f)->pMethods->xFileControl(realOf(f), op, a);
    },
    [](sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); },
    [](sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); },
    [](sqlite3_file* f, int p, int s, int e, void volatile** m) {
        // SQLite uses the shared-memory methods for the index of its write-ahead log, so WAL mode
        // depends on these being forwarded.
        return realOf(f)->pMethods->xShmMap(realOf(f), p, s, e, m);
    },
    [](sqlite3_file* f, int o, int n, int fl) {
        return realOf(f)->pMethods->xShmLock(realOf(f), o, n, fl);
    },
    [](sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); },
    [](sqlite3_file* f, int d) { return realOf(f)->pMethods->xShmUnmap(realOf(f), d); },
    [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        return realOf(f)->pMethods->xFetch(realOf(f), o, n, p);
    },
    [](sqlite3_file* f, sqlite3_int64 o, void* p) {
        return realOf(f)->pMethods->xUnfetch(realOf(f), o, p);
    },
};

// SQLite passes a block of szOsFile bytes, which the fixture sizes for both parts: the
// CountingFile first, the real file right behind it at c + 1.
int countingOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
    auto* c = reinterpret_cast<CountingFile*>(f);
    c->real = reinterpret_cast<sqlite3_file*>(c + 1);
    // Cleared first, so the pointer is null and not garbage if the real open fails before setting
    // it.
    c->real->pMethods = nullptr;
    int rc = base->xOpen(base, name, c->real, flags, out);
    // SQLite may call xClose even after a failed open if a method table is set, so a failure
    // leaves it null.
    c->file.pMethods = rc == SQLITE_OK ? &countingMethods : nullptr;
    return rc;
}

// Makes the shim SQLite's default file system while a test runs. Stores that are locals of the
// test body close before the destructor takes the shim away again.
class SyncCount : public ::testing::Test {
protected:
    SyncCount() {
        // A null name asks for the default, so this must come before the shim is registered as the
        // default itself.
        base = sqlite3_vfs_find(nullptr);
        // The copy keeps the other entries of the base, such as delete and access; only the name,
        // file size and open differ.
        vfs_ = *base;
        vfs_.zName = "counting";
        vfs_.szOsFile = static_cast<int>(sizeof(CountingFile)) + base->szOsFile;
        vfs_.xOpen = countingOpen;
        // The 1 makes it the default, so connections that name no file system go through it.
        sqlite3_vfs_register(&vfs_, 1);
        // The fixture is built on the thread that runs the test body, which is the one making the
        // saves.
        watched = std::this_thread::get_id();
    }
    ~SyncCount() override {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base, 1);
    }
    void startCounting() {
        watchedSyncs = 0;
        otherSyncs = 0;
    }
    sqlite3_vfs vfs_{};
    TempDirectory dir;
};

// Saves and event batches commit on the calling thread without a single sync; the syncs that
// make them safe from a power cut all happen on the checkpointer's thread, including the ones
// a log that starts over needs.
TEST_F(SyncCount, CommitsNeverSyncOnTheCallingThread) {
    engine::PreferenceStore prefs(dir / "prefs.sqlite");
    engine::AnalyticsEventStore events(dir / "events.sqlite",
                                       engine::AnalyticsEventStore::OpenMode::CreateIfMissing);
    // Opening a store may itself cause syncs, so both are left to settle before the counters go
    // back to zero.
    prefs.waitDurable();
    events.waitDurable();
    startCounting();
    // The last round writes Coins up to 3 * 10 + 4 = 34, and one event a round makes 4, which the
    // final checks read back.
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 5; ++i) prefs.setInt("Coins", round * 10 + i);
        prefs.setString("LastAppVersion", "1." + std::to_string(round));
        prefs.flush();
        engine::AnalyticsEvent e;
        e.eventId = "id-" + std::to_string(round);
        e.sessionId = "s";
        e.kind = "design";
        e.identifier = "Round:" + std::to_string(round);
        ASSERT_TRUE(events.append({e}));
        // Long enough for a fold and a new log between rounds.
        prefs.waitDurable();
        events.waitDurable();
    }
    EXPECT_EQ(watchedSyncs.load(), 0);
    // Shows that the shim was really in use; without this, zero syncs on the test thread could
    // mean that nothing was counted.
    EXPECT_GT(otherSyncs.load(), 0);
    EXPECT_EQ(prefs.getInt("Coins", 0), 34);
    EXPECT_EQ(events.count(), 4u);
}

// A first start creates both stores and a last write closes them, and still the calling thread
// never waits for the disk: the fresh files' first syncs and the closing folds run on the
// checkpointers' threads, side by side. What was written is all there when they open again.
TEST_F(SyncCount, FreshStoresOpenAndCloseWithoutSyncingOnTheCallingThread) {
    startCounting();
    {
        engine::PreferenceStore prefs(dir / "prefs.sqlite");
        engine::AnalyticsEventStore events(
            dir / "events.sqlite", engine::AnalyticsEventStore::OpenMode::CreateIfMissing);
        prefs.setInt("CurrentLevel", 2);
        engine::AnalyticsEvent e;
        e.eventId = "id-1";
        e.sessionId = "s";
        e.kind = "progression";
        e.identifier = "Complete:Mission1";
        ASSERT_TRUE(events.append({e}));
        prefs.flushBeforeClose();
    }
    EXPECT_EQ(watchedSyncs.load(), 0);
    EXPECT_GT(otherSyncs.load(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite-wal")) << "the close folds the log";
    engine::PreferenceStore prefs(dir / "prefs.sqlite");
    EXPECT_EQ(prefs.getInt("CurrentLevel", 0), 2);
    engine::AnalyticsEventStore events(dir / "events.sqlite",
                                       engine::AnalyticsEventStore::OpenMode::ExistingOnly);
    EXPECT_EQ(events.count(), 1u);
}

}  // namespace
