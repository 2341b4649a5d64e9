#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace engine {

// Folds a WAL database's log into its main file on a thread of its own, through
// a connection of its own. With synchronous=NORMAL this is where the fsyncs
// happen (the log before the fold, the file after it), so the thread that
// commits never waits for the disk, and a commit is safe from a power cut as
// soon as the next checkpoint after it has finished.
class WalCheckpointer {
public:
    explicit WalCheckpointer(std::filesystem::path file);
    // Finishes what was asked for, then stops.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Never blocks: requests made while one runs are served by one more checkpoint.
    void request();
    // Blocks until every request made before the call has been served.
    void waitIdle();
    // Checkpoints that ran to the end (the log was synced).
    std::uint64_t completed() const;

private:
    void run();
    bool checkpoint();

    const std::filesystem::path file_;
    sqlite3* db_ = nullptr;  // the worker's own; opened there on first need
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable served_;
    std::uint64_t requested_ = 0;
    std::uint64_t done_ = 0;
    std::uint64_t completed_ = 0;
    bool stopping_ = false;
    bool failing_ = false;
    std::thread worker_;
};

}  // namespace engine
