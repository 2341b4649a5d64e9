#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace engine {

class StoreFiles;

// Folds a WAL database's log into its main file on a thread of its own, through
// a connection of its own. With synchronous=NORMAL the committing connection
// never syncs a commit; the syncs happen here (the log before the fold, the file
// after it), so a commit is safe from a power cut once the next checkpoint after
// it has finished. One sync is left that SQLite makes the writer do: the header
// of a log that starts over once everything in it was folded. This thread takes
// that one too, by starting the new log itself right after a complete fold, so
// the committing thread only ever appends to a log that is already there.
class WalCheckpointer {
public:
    // files: the store's, which outlive this; each log it starts is recorded there.
    explicit WalCheckpointer(const StoreFiles& files);
    // Finishes what was asked for, then stops.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Never blocks. Requests are gathered: the fold waits for a quiet moment (a
    // burst of writes is one fold), and never longer than maxDelay.
    void request();
    // The last fold before the file closes, started at once, so that its syncs overlap
    // the closing of other files; it starts no new log, which the close removes anyway.
    void requestLast();
    // Blocks until every request made before the call has been served, at once.
    void waitIdle();
    // Checkpoints that ran to the end (the log was synced).
    std::uint64_t completed() const;

    static constexpr std::chrono::milliseconds quiet{100};
    static constexpr std::chrono::milliseconds maxDelay{1000};

    // Puts a connection that just opened its file into WAL mode with synchronous=NORMAL
    // and returns true, or returns false where the file keeps a rollback journal. A file
    // made just now is left unsynced (synchronous=OFF) until freshDone: a power cut can
    // only cost it its empty schema, and its first syncs go to this thread rather than
    // the start of the game.
    static bool enableWal(sqlite3* db, bool& fresh);
    static void freshDone(sqlite3* db);
    // Makes the connection's log start (or start over) by the smallest write there is.
    static bool startLog(sqlite3* db);

private:
    void run();
    bool checkpoint(bool last);
    bool open();

    const StoreFiles& files_;
    const std::filesystem::path file_;
    sqlite3* db_ = nullptr;  // the worker's own; opened there on first need
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable served_;
    std::uint64_t requested_ = 0;
    std::uint64_t done_ = 0;
    std::uint64_t completed_ = 0;
    std::chrono::steady_clock::time_point lastRequest_;
    bool urgent_ = false;
    bool closing_ = false;
    bool stopping_ = false;
    bool failing_ = false;
    std::thread worker_;
};

}  // namespace engine
