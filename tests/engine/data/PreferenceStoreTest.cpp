/*
 * Exercises PreferenceStore against real files in a temporary directory: plain reads and writes
 * first, then sharing a file, then recovery from stale logs, blocked companion files, a full disk
 * and a damaged page. Tests of persistence close one store by ending its scope and open another on
 * the same path, so values have to come from disk and not from memory. The recovery tests also
 * look for the file a store leaves beside the save, whose suffix tells which kind of trouble it
 * dealt with. Scopes and the order of opening and closing therefore matter here.
 */
#include "engine/data/PreferenceStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <fstream>
#include <limits>
#include <memory>
#include <thread>

#include "support/StoreDamage.h"
#include "support/TempDirectory.h"
#include "engine/util/Log.h"

using engine::PreferenceStore;
using engine::PreferenceStoreError;

namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return dir_ / "prefs.sqlite"; }
    TempDirectory dir_;
};

TEST_F(PreferenceStoreTest, ValuesSurviveARestart) {
    // The length is given because a plain literal would end at the NUL and hold only "a".
    const std::string withNul("a\0b", 3);
    {
        PreferenceStore store(file());
        store.setInt("max", INT_MAX);
        store.setInt("min", INT_MIN);
        // The smallest positive float there is; it would be lost if values were rounded or flushed
        // to zero on the way to disk.
        store.setFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.setFloat("splash", 7.25f);
        store.setString("empty", "");
        store.setString("nul", withNul);
        store.setString("utf8", "Größe ✓");
        store.setInt("overwritten", 1);
        store.setInt("overwritten", 2);
    }
    PreferenceStore store(file());
    EXPECT_EQ(store.getInt("max", 0), INT_MAX);
    EXPECT_EQ(store.getInt("min", 0), INT_MIN);
    EXPECT_EQ(store.getFloat("tiny", 0), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.getFloat("splash", 0), 7.25f);
    // An empty string is a stored value, not an absent key, so the default must not come back for
    // it.
    EXPECT_TRUE(store.hasKey("empty"));
    EXPECT_EQ(store.getString("empty", "default"), "");
    EXPECT_EQ(store.getString("nul", ""), withNul);
    EXPECT_EQ(store.getString("utf8", ""), "Größe ✓");
    EXPECT_EQ(store.getInt("overwritten", 0), 2);
}

TEST_F(PreferenceStoreTest, AKeyHoldsOneKindAndOtherKindsReadTheDefault) {
    PreferenceStore store(file());
    store.setInt("k", 1);
    EXPECT_EQ(store.getFloat("k", -1.5f), -1.5f);
    EXPECT_EQ(store.getString("k", "d"), "d");

    // Writing another kind replaces the old value under the same key; the integer is gone, not
    // kept alongside.
    store.setFloat("k", 2.5f);
    EXPECT_EQ(store.getInt("k", -1), -1);
    EXPECT_EQ(store.getFloat("k", 0), 2.5f);

    // The text looks like a number, yet the numeric getters do not parse it and return their
    // defaults.
    store.setString("k", "1");
    EXPECT_EQ(store.getInt("k", -1), -1);
    EXPECT_EQ(store.getFloat("k", -1.5f), -1.5f);
    EXPECT_EQ(store.getString("k", ""), "1");
}

TEST_F(PreferenceStoreTest, AbsentAndDeletedKeysReadTheDefault) {
    PreferenceStore store(file());
    EXPECT_FALSE(store.hasKey("never"));
    EXPECT_EQ(store.getInt("never", 42), 42);
    EXPECT_EQ(store.getString("never", "x"), "x");

    store.setInt("a", 1);
    store.setInt("b", 2);
    store.deleteKey("a");
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(store.getInt("a", 9), 9);
    EXPECT_EQ(store.getInt("b", 9), 2);

    store.deleteAll();
    EXPECT_FALSE(store.hasKey("b"));
    store.setInt("c", 3);  // still usable afterwards
    EXPECT_EQ(store.getInt("c", 0), 3);
}

TEST_F(PreferenceStoreTest, KeysAreDataNotSql) {
    PreferenceStore store(file());
    // Pasted into a statement, the quote would end the key early and run the rest as SQL. The
    // checks below show the key is stored whole: the other key survives and no key "x" appears.
    const std::string hostile = "x'); DROP TABLE preferences; --";
    store.setString(hostile, "v");
    store.setInt("other", 5);
    EXPECT_EQ(store.getString(hostile, ""), "v");
    EXPECT_EQ(store.getInt("other", 0), 5);
    EXPECT_FALSE(store.hasKey("x"));
    // "%" matches everything in an SQL LIKE; deleteKey has to treat it as an ordinary key name.
    store.deleteKey("%");
    EXPECT_TRUE(store.hasKey("other"));
}

TEST_F(PreferenceStoreTest, WritesAreVisibleToAnotherConnectionAtOnce) {
    PreferenceStore writer(file());
    // Opened before the write, so the value cannot simply have been loaded when this store was
    // opened.
    PreferenceStore reader(file());
    writer.setInt("Coins", 30);
    EXPECT_EQ(reader.getInt("Coins", 0), 30);
}

// The game started twice: two openers of one save start and stop at the same moments, and
// neither takes the log the other is writing for a stale one.
TEST_F(PreferenceStoreTest, StoresOpenAtOnceKeepEachOthersLog) {
    constexpr int starts = 40;
    std::atomic<bool> lost{false};
    // Each thread counts its starts under its own key. Start i must find i - 1 from the start
    // before (the first finds the default 0), so a single lost write shows up on the very next
    // start. Exceptions are caught here because one leaving a thread would end the whole process.
    auto play = [&](const std::string& key) {
        for (int i = 1; i <= starts; ++i) {
            try {
                PreferenceStore store(file());
                if (store.getInt(key, 0) != i - 1) lost = true;
                store.setInt(key, i);
            } catch (const PreferenceStoreError&) {
                lost = true;
            }
        }
    };
    std::thread milo(play, "Milo");
    std::thread pia(play, "Pia");
    milo.join();
    pia.join();
    EXPECT_FALSE(lost);
    PreferenceStore reopened(file());
    EXPECT_EQ(reopened.getInt("Milo", 0), starts);
    EXPECT_EQ(reopened.getInt("Pia", 0), starts);
    // This file would mean that one opener had moved the other's log aside.
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".stale-wal"));
}

TEST_F(PreferenceStoreTest, FlushLeavesEverythingInTheMainFile) {
    PreferenceStore store(file());
    store.setString("LastAppVersion", "1.0.0");
    store.flush();
    // The copy must wait for this call. The store also stays open while the file is copied, so it
    // is the flush and not the closing that put the value into the main file.
    store.waitDurable();
    // A copy of the main file alone, without its write-ahead log, holds the value.
    std::filesystem::path copy = dir_ / "copy.sqlite";
    std::filesystem::copy_file(file(), copy);
    PreferenceStore copied(copy);
    EXPECT_EQ(copied.getString("LastAppVersion", ""), "1.0.0");
}

TEST_F(PreferenceStoreTest, UnusableFilesThrowNamingTheFile) {
    std::filesystem::path garbage = dir_ / "garbage.sqlite";
    std::ofstream(garbage) << "this is not a database, just some text that is long enough.......";
    // Two kinds of unusable path: a file with foreign content and a directory. Both must throw the
    // store's own error type, with the path in its message.
    for (const auto& path : {garbage, dir_.path()}) {
        try {
            PreferenceStore store(path);
            ADD_FAILURE() << "opened " << path;
        } catch (const PreferenceStoreError& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
    }
}

// A log replayed over the save would replace it: one copied in from another store (fresh,
// or established so that its log holds only preference pages), or an older one of its own.
TEST_F(PreferenceStoreTest, AStaleLogIsKeptAsideAndTheSaveSurvives) {
    enum class Source { FreshStore, EstablishedStore, OlderOwnLog };
    for (Source source : {Source::FreshStore, Source::EstablishedStore, Source::OlderOwnLog}) {
        SCOPED_TRACE(static_cast<int>(source));
        TempDirectory dir;
        const auto save = dir / "prefs.sqlite";
        const auto kept = dir / "stale-copy";
        // Called while the store that owns the log is still open, since SQLite normally removes
        // the log when the last connection closes.
        auto copyLog = [&](const std::filesystem::path& from) {
            std::filesystem::copy_file(from.string() + "-wal", kept);
        };
        if (source == Source::OlderOwnLog) {
            PreferenceStore store(save);
            store.setInt("Level", 1);
            store.setInt("Coins", 0);
            // The log is taken at Level 1 and Coins 0; the save then moves on to 2 and 20.
            // Replaying the copy would bring back the older progress.
            copyLog(save);
            store.setInt("Level", 2);
            store.setInt("Coins", 20);
        } else {
            {
                PreferenceStore store(save);
                store.setInt("Level", 2);
                store.setInt("Coins", 20);
            }
            const auto other = dir / "other.sqlite";
            // The temporary store is closed at the end of this statement, so the file is already
            // set up when it is opened again below and its new log holds only later writes.
            if (source == Source::EstablishedStore) PreferenceStore(other).setInt("Level", 9);
            PreferenceStore foreign(other);
            for (int i = 0; i < 50; ++i) foreign.setInt("Key" + std::to_string(i), i);
            // These values differ from the save's 2 and 20, and the save has no "Key1", so a
            // replay of this log would be noticed by the checks below.
            foreign.setInt("Level", 7);
            foreign.setInt("Coins", 5);
            copyLog(other);
        }
        // Overwriting is allowed because the save may still have a log of its own at this path.
        std::filesystem::copy_file(kept, save.string() + "-wal",
                                   std::filesystem::copy_options::overwrite_existing);
        PreferenceStore reopened(save);
        EXPECT_EQ(reopened.getInt("Level", 0), 2);
        EXPECT_EQ(reopened.getInt("Coins", 0), 20);
        EXPECT_FALSE(reopened.hasKey("Key1"));
        EXPECT_TRUE(std::filesystem::exists(save.string() + ".stale-wal"));
        // The store's own log is replayed as ever.
        reopened.setInt("Coins", 520);
    }
}

// A folder or FIFO where SQLite keeps its log or journal: the companion goes, the save stays.
TEST_F(PreferenceStoreTest, ABadCompanionIsMovedAsideNotTheSave) {
    for (const char* suffix : {"-wal", "-journal", "-shm"}) {
        for (bool fifo : {false, true}) {
            SCOPED_TRACE(std::string(suffix) + (fifo ? " fifo" : " folder"));
            TempDirectory dir;
            const auto save = dir / "prefs.sqlite";
            // The temporary store closes at the end of the statement, before the obstacle is put
            // in place.
            PreferenceStore(save).setInt("Coins", 20);
            const std::filesystem::path companion = save.string() + suffix;
            putInTheWay(companion, fifo);
            {
                PreferenceStore store(save);
                EXPECT_EQ(store.getInt("Coins", 0), 20);
                store.setInt("Level", 2);
                // Moving the companion aside must leave a store that really writes to disk, not
                // one that only holds values in memory.
                EXPECT_FALSE(store.writesFailing());
            }
            // The suffix is added to the companion's full name, for example
            // "prefs.sqlite-wal.unreadable".
            EXPECT_TRUE(std::filesystem::exists(companion.string() + ".unreadable"));
            PreferenceStore reopened(save);
            EXPECT_EQ(reopened.getInt("Coins", 0), 20);
            EXPECT_EQ(reopened.getInt("Level", 0), 2);
        }
    }
}

// A full disk is no damage: the save is kept, play goes on in memory, and what was saved
// meanwhile reaches the file once there is space again. Also for a store never written.
TEST_F(PreferenceStoreTest, AFullDiskHoldsProgressInMemoryUntilThereIsSpace) {
    for (bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "existing save" : "fresh data directory");
        SmallDisk disk;
        // Skips the whole test, not just this round, where the small disk cannot be set up.
        if (!disk.ok()) GTEST_SKIP() << disk.why();
        const auto save = disk.path() / "prefs.sqlite";
        if (existing) {
            PreferenceStore store(save);
            store.setInt("Level", 2);
            store.setInt("Coins", 20);
        }
        disk.fill();
        {
            PreferenceStore store(save);
            // Failure is reported as soon as the store is opened, before the test has written
            // anything.
            EXPECT_TRUE(store.writesFailing());
            // The default is 1, so an existing save must still give its 2 on a full disk, while a
            // fresh store has only the default.
            EXPECT_EQ(store.getInt("Level", 1), existing ? 2 : 1);
            store.setInt("Coins", 30);
            EXPECT_EQ(store.getInt("Coins", 0), 30);
            EXPECT_TRUE(store.writesFailing());
            // Space alone does not clear the failing state; the write and flush after it give the
            // store its chance to catch up.
            disk.free();
            store.setInt("Level", 3);
            store.flush();
            EXPECT_FALSE(store.writesFailing());
        }
        // The full disk must not be taken for an unreadable save, which would set the player's
        // file aside.
        EXPECT_FALSE(std::filesystem::exists(save.string() + ".unreadable"));
        PreferenceStore reopened(save);
        EXPECT_EQ(reopened.getInt("Level", 0), 3);
        // Coins was set only while the disk was full, so 30 here proves that the held value
        // reached the file.
        EXPECT_EQ(reopened.getInt("Coins", 0), 30);
    }
}

// One page of the save overwritten: found when a write fails (or by the weekly check at
// open), what can be read goes into a fresh store, the damaged file is kept aside.
TEST_F(PreferenceStoreTest, ADamagedPageIsRepairedKeepingWhatCanBeRead) {
    for (bool checkedLately : {true, false}) {
        SCOPED_TRACE(checkedLately ? "found by a write" : "found by the check at open");
        TempDirectory dir;
        const auto save = dir / "prefs.sqlite";
        // Enough 60-character notes to spread over several pages, so that overwriting one page
        // costs only part of them.
        const int keys = 400;
        {
            PreferenceStore store(save);
            store.setInt("Level", 2);
            store.setInt("Coins", 20);
            for (int i = 0; i < keys; ++i)
                store.setString("Note" + std::to_string(i), std::string(60, 'a' + i % 26));
        }
        // Without this record the store has nothing to say that a check was made lately, so this
        // round leaves the damage to be found at open.
        if (!checkedLately) std::filesystem::remove(save.string() + ".log-record");
        // Zero means that no page was damaged, and the rest of the test would then prove nothing.
        ASSERT_NE(damageLeafPage(save, "preferences"), 0);
        {
            PreferenceStore store(save);
            // Rewrites notes until one write runs into the bad page and triggers the repair. If
            // opening has already repaired the store, the loop body does not run.
            for (int i = 0; i < keys && !store.repaired(); ++i)
                store.setString("Note" + std::to_string(i), "changed");
            EXPECT_TRUE(store.repaired());
            EXPECT_FALSE(store.writesFailing());
            store.setInt("Coins", 40);
        }
        EXPECT_TRUE(std::filesystem::exists(save.string() + ".damaged"));
        PreferenceStore reopened(save);
        // repaired() speaks of this opening only; the file left by the repair opens as an ordinary
        // save.
        EXPECT_FALSE(reopened.repaired());
        EXPECT_EQ(reopened.getInt("Level", 0), 2);
        EXPECT_EQ(reopened.getInt("Coins", 0), 40);
        int readable = 0;
        for (int i = 0; i < keys; ++i) readable += reopened.hasKey("Note" + std::to_string(i));
        // With 400 keys, more than 300 must remain. Fewer than 400 must remain too, which shows
        // that the damage really hit stored notes and was not harmless.
        EXPECT_GT(readable, keys * 3 / 4);
        EXPECT_LT(readable, keys);
    }
}

// setCurrent takes a plain pointer and the unique_ptr keeps ownership. Closing the store has to
// reset the pointer, or current() would hand out a destroyed object.
TEST_F(PreferenceStoreTest, CurrentIsClearedWhenItsStoreCloses) {
    auto store = std::make_unique<PreferenceStore>(file());
    PreferenceStore::setCurrent(store.get());
    EXPECT_EQ(PreferenceStore::current(), store.get());
    store.reset();
    EXPECT_EQ(PreferenceStore::current(), nullptr);
}

}  // namespace
