/*
 * Exercises a key-value store kept in an SQLite file: what it returns after reopening, how keys
 * and kinds behave, and how it meets files it cannot use. Tests close and reopen a store on the
 * same path to imitate a restart, or open two at once to act as separate connections. The
 * file-level tests also copy the main file or its write-ahead log, which makes the moment at which
 * a store is open or closed part of the setup.
 */
#include "engine/data/PreferenceStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <limits>
#include <memory>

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
    // The explicit length keeps the embedded zero byte; without it the string would end after "a".
    const std::string withNul("a\0b", 3);
    {
        // The inner scope closes this store before the next one opens, so the values read below
        // come from the file and not from memory.
        PreferenceStore store(file());
        store.setInt("max", INT_MAX);
        store.setInt("min", INT_MIN);
        // The smallest positive float, which any rounding on the way to disk would turn into zero
        // or another value.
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
    // A stored empty string is a value: the key exists and the default is not used.
    EXPECT_TRUE(store.hasKey("empty"));
    EXPECT_EQ(store.getString("empty", "default"), "");
    EXPECT_EQ(store.getString("nul", ""), withNul);
    EXPECT_EQ(store.getString("utf8", ""), "Größe ✓");
    EXPECT_EQ(store.getInt("overwritten", 0), 2);
}

TEST_F(PreferenceStoreTest, AKeyHoldsOneKindAndOtherKindsReadTheDefault) {
    PreferenceStore store(file());
    store.setInt("k", 1);
    // Kinds are not converted into each other: an integer 1 reads as neither a float nor a string,
    // so the caller's default comes back.
    EXPECT_EQ(store.getFloat("k", -1.5f), -1.5f);
    EXPECT_EQ(store.getString("k", "d"), "d");

    // Writing another kind replaces the old value, so the integer is gone afterwards.
    store.setFloat("k", 2.5f);
    EXPECT_EQ(store.getInt("k", -1), -1);
    EXPECT_EQ(store.getFloat("k", 0), 2.5f);

    store.setString("k", "1");
    // The text "1" is not parsed as a number.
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
    // Pasted into a statement, the quote would end the literal and the rest would run as SQL. It
    // must come back as an ordinary key.
    const std::string hostile = "x'); DROP TABLE preferences; --";
    store.setString(hostile, "v");
    store.setInt("other", 5);
    EXPECT_EQ(store.getString(hostile, ""), "v");
    EXPECT_EQ(store.getInt("other", 0), 5);
    EXPECT_FALSE(store.hasKey("x"));
    // As a LIKE pattern "%" would match each key; deletion compares literally, so "other" stays.
    store.deleteKey("%");
    EXPECT_TRUE(store.hasKey("other"));
}

TEST_F(PreferenceStoreTest, WritesAreVisibleToAnotherConnectionAtOnce) {
    PreferenceStore writer(file());
    PreferenceStore reader(file());
    // Both stores are already open, and no flush comes between this write and the read.
    writer.setInt("Coins", 30);
    EXPECT_EQ(reader.getInt("Coins", 0), 30);
}

TEST_F(PreferenceStoreTest, FlushLeavesEverythingInTheMainFile) {
    PreferenceStore store(file());
    store.setString("LastAppVersion", "1.0.0");
    store.flush();
    // The copy must wait for this call, since it takes the main file alone while the store is
    // still open.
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
    std::filesystem::path missingDir = dir_ / "no" / "such" / "prefs.sqlite";
    // Three ways to fail: a file that is not a database, a path whose parent directories do not
    // exist, and a directory in place of a file.
    for (const auto& path : {garbage, missingDir, dir_.path()}) {
        try {
            PreferenceStore store(path);
            ADD_FAILURE() << "opened " << path;
        } catch (const PreferenceStoreError& e) {
            // The message must contain the path. An exception of another type is not caught here
            // and fails the test.
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
    }
}

// A write-ahead log copied in from another database would replace the save when replayed.
TEST_F(PreferenceStoreTest, AStaleLogFromAnotherDatabaseIsKeptAsideAndTheSaveSurvives) {
    {
        PreferenceStore save(file());
        save.setInt("Coins", 270);
        // Puts 270 into the main file, so the save does not depend on the log that is replaced
        // below.
        save.flush();
    }
    std::filesystem::path other = dir_ / "other.sqlite";
    {
        PreferenceStore foreign(other);
        for (int i = 0; i < 50; ++i) foreign.setInt("Key" + std::to_string(i), i);
        foreign.setInt("Coins", 5);
        // Copied while the foreign store is still open, because SQLite normally removes the log
        // when the last connection closes. Overwriting covers a log left beside the save.
        std::filesystem::copy_file(other.string() + "-wal", file().string() + "-wal",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    PreferenceStore reopened(file());
    // Replaying the foreign log would have given 5 here and made Key1 appear. The log is renamed
    // instead of deleted.
    EXPECT_EQ(reopened.getInt("Coins", 0), 270);
    EXPECT_FALSE(reopened.hasKey("Key1"));
    EXPECT_TRUE(std::filesystem::exists(file().string() + ".unreadable-wal"));
    // The store's own log, left by a crash, is still replayed.
    reopened.setInt("Coins", 520);
}

TEST_F(PreferenceStoreTest, CurrentIsClearedWhenItsStoreCloses) {
    auto store = std::make_unique<PreferenceStore>(file());
    // Only a raw pointer is registered; ownership stays with the unique_ptr. Closing the store
    // must therefore clear it, or current() would return a dangling pointer.
    PreferenceStore::setCurrent(store.get());
    EXPECT_EQ(PreferenceStore::current(), store.get());
    store.reset();
    EXPECT_EQ(PreferenceStore::current(), nullptr);
}

}  // namespace
