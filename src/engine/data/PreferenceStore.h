#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/data/StoreFiles.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Thrown when the preference file is not a database (damaged beyond reading, or not
// a regular file). A file that merely cannot be written (a full or read-only disk)
// opens, and what is saved is held in memory until it can be written.
class PreferenceStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WalCheckpointer;

// The saved key-value preferences: one SQLite file, values of three kinds
// (32-bit int, 32-bit float, string). Each write is its own committed
// transaction, so nothing already written is lost when the process dies; the
// sync that makes it safe from a power cut runs on a thread of its own.
// A key holds one kind at a time; reading it as another kind gives the default.
class PreferenceStore {
public:
    // Opens or creates the file; throws PreferenceStoreError if it is unusable.
    explicit PreferenceStore(const std::filesystem::path& file);
    ~PreferenceStore();

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int getInt(std::string_view key, int defaultValue) const;
    void setInt(std::string_view key, int value);
    float getFloat(std::string_view key, float defaultValue) const;
    void setFloat(std::string_view key, float value);
    std::string getString(std::string_view key, std::string_view defaultValue) const;
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Asks for the write-ahead log to be folded into the main file and synced, so
    // the file alone holds everything, power cut or not. Does not wait for the disk;
    // waitDurable does.
    void flush();
    // The same, started at once, when the store is about to close (at exit).
    void flushBeforeClose();
    // Blocks until every write and flush so far is safe from a power cut (tests, exit).
    void waitDurable();

    const std::filesystem::path& file() const { return file_; }
    // True while what was saved is held in memory because the file cannot take it (a
    // read-only or full disk): the game must not tell the player that progress was saved.
    // Held writes go to the file with the next write or flush once it can take them.
    bool writesFailing() const { return writesFailing_.load(); }
    // True once a damaged file has been replaced by a fresh one with what could be read.
    bool repaired() const { return repaired_.load(); }

    // The store the game's static accessors use; null until the app sets one.
    static PreferenceStore* current();
    static void setCurrent(PreferenceStore* store);

private:
    enum class Kind { Int = 0, Float = 1, String = 2 };
    struct Value {
        Kind kind = Kind::Int;
        int type = 0;  // SQLite's type of the stored value
        long long number = 0;
        double real = 0;
        std::string text;
    };
    using Held = std::map<std::string, Value, std::less<>>;

    // Opens the file with its statements; empty, or why it could not. unreadable says
    // whether the file is no database at all (as opposed to one that cannot be written).
    std::string openFile(bool& unreadable);
    void closeFile();
    sqlite3_stmt* prepare(const char* sql);
    void exec(const char* sql);
    std::optional<Value> lookup(std::string_view key) const;
    // The kind at kindColumn of a row, the value in the column after it.
    static Value valueAt(sqlite3_stmt* stmt, int kindColumn);
    // A write or delete (value empty) of a key, or of every key (key empty); failures are
    // logged, not thrown, because the game carries on with its saves in memory.
    void write(std::optional<std::string_view> key, const std::optional<Value>& value,
               const char* what);
    bool writeToFile(std::optional<std::string_view> key, const std::optional<Value>& value);
    // What the file holds, taken into memory (as far as it can be read).
    void hold();
    // Writes what is held; false while the file still cannot take it.
    bool writeHeld(bool now);
    bool damaged();
    void repair();
    void fail(const std::string& what) const;

    std::filesystem::path file_;
    StoreFiles files_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    // Null when the file keeps a rollback journal: then each commit syncs itself.
    std::unique_ptr<WalCheckpointer> checkpointer_;
    // One connection and its statements are shared; a service thread may read too.
    mutable std::mutex mutex_;
    std::atomic<bool> writesFailing_{false};
    std::atomic<bool> repaired_{false};
    // Everything saved, while the file cannot take it; the file is written from it whole.
    std::optional<Held> held_;
    std::chrono::steady_clock::time_point nextAttempt_{};
    bool repairTried_ = false;
};

}  // namespace engine
