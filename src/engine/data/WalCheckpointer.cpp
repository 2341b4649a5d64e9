#include "engine/data/WalCheckpointer.h"

#include <sqlite3.h>

#include <string>

#include "engine/data/StoreFiles.h"
#include "engine/util/Log.h"

namespace engine {

WalCheckpointer::WalCheckpointer(const StoreFiles& files)
    : files_(files), file_(files.file()), worker_([this] { run(); }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
    sqlite3_close(db_);
}

void WalCheckpointer::request() {
    {
        std::lock_guard lock(mutex_);
        ++requested_;
        lastRequest_ = std::chrono::steady_clock::now();
    }
    wake_.notify_one();
}

void WalCheckpointer::requestLast() {
    {
        std::lock_guard lock(mutex_);
        ++requested_;
        lastRequest_ = std::chrono::steady_clock::now();
        urgent_ = true;
        closing_ = true;
    }
    wake_.notify_one();
}

void WalCheckpointer::waitIdle() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = requested_;
    urgent_ = true;
    wake_.notify_one();
    served_.wait(lock, [&] { return done_ >= target; });
}

std::uint64_t WalCheckpointer::completed() const {
    std::lock_guard lock(mutex_);
    return completed_;
}

void WalCheckpointer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || requested_ > done_; });
        if (requested_ == done_) return;  // stopping with nothing left to do
        const auto first = std::chrono::steady_clock::now();
        // Gather a burst: go once writes have paused, or the wait is long enough.
        while (!stopping_ && !urgent_) {
            const auto due = std::min(lastRequest_ + quiet, first + maxDelay);
            if (std::chrono::steady_clock::now() >= due) break;
            wake_.wait_until(lock, due);
        }
        const bool last = stopping_ || closing_;
        urgent_ = false;
        closing_ = false;
        const std::uint64_t target = requested_;
        lock.unlock();
        const bool ok = checkpoint(last);
        lock.lock();
        done_ = target;
        if (ok) ++completed_;
        served_.notify_all();
    }
}

bool WalCheckpointer::enableWal(sqlite3* db, bool& fresh) {
    auto pragma = [db](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string value;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return value;
    };
    fresh = pragma("PRAGMA page_count") == "0";
    if (fresh) sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    if (pragma("PRAGMA journal_mode=WAL") != "wal") {
        fresh = false;
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        return false;
    }
    if (!fresh) sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // Folds are this thread's alone: then the log starts over only after one of them, and
    // the header it gets is noted before the next fold could start it over again.
    sqlite3_wal_autocheckpoint(db, 0);
    return true;
}

void WalCheckpointer::freshDone(sqlite3* db) {
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
}

bool WalCheckpointer::open() {
    if (db_) return true;
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 1000);
    // NORMAL still syncs around every checkpoint; only commits go unsynced.
    sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    return true;
}

bool WalCheckpointer::startLog(sqlite3* db) {
    // Writing a header value back unchanged is the smallest write there is; being
    // the first write after a complete fold, it starts the new log and syncs its header.
    sqlite3_stmt* read = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_step(read) == SQLITE_ROW)
        version = sqlite3_column_int(read, 0);
    sqlite3_finalize(read);
    const std::string write = "PRAGMA user_version=" + std::to_string(version);
    return sqlite3_exec(db, write.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool WalCheckpointer::checkpoint(bool last) {
    auto report = [&](const std::string& why) {
        // Once per failure streak; the commits themselves are still safe from a kill.
        if (!failing_) Log::warning("checkpoint of " + file_.string() + ": " + why);
        failing_ = true;
        return false;
    };
    if (!open()) return report("cannot open it");
    int logFrames = 0, folded = 0;
    // PASSIVE never waits for the committing connection, so it never holds up a frame.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                       &folded);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) return report(sqlite3_errmsg(db_));
    if (failing_) Log::info("checkpoint of " + file_.string() + " works again");
    failing_ = false;
    // At the last fold the closing connection removes the log instead.
    if (rc == SQLITE_OK && logFrames > 0 && folded == logFrames && !last) startLog(db_);
    // The new log's header, so that the next start knows it from a stale one. After every
    // fold: a game that closed just as this one started may have noted no log at all.
    files_.recordLog();
    return rc == SQLITE_OK;
}

}  // namespace engine
