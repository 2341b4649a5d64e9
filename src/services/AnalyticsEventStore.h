#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/data/StoreFiles.h"
#include "services/AnalyticsEvent.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class WalCheckpointer;

// Thrown when the event file cannot be opened or is not an event store.
class AnalyticsEventStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The offline store of analytics events: one SQLite file in the data directory, as the real
// client keeps its unsent events. A batch is one committed transaction, so a crash keeps every
// batch already appended and never half of one; event ids are unique in the file, so a batch
// retried after a failed commit cannot store an event twice. The sync that makes a batch safe
// from a power cut runs on a thread of its own.
class AnalyticsEventStore {
public:
    enum class OpenMode { CreateIfMissing, ExistingOnly };

    static constexpr const char* fileName = "analytics-events.sqlite";
    static std::filesystem::path fileIn(const std::filesystem::path& dataDirectory);

    // Throws AnalyticsEventStoreError if the file is unusable (or, ExistingOnly, absent).
    AnalyticsEventStore(const std::filesystem::path& file, OpenMode mode);
    ~AnalyticsEventStore();

    AnalyticsEventStore(const AnalyticsEventStore&) = delete;
    AnalyticsEventStore& operator=(const AnalyticsEventStore&) = delete;

    // All of the batch or none of it. On failure returns false with the reason in error.
    bool append(const std::vector<AnalyticsEvent>& events, std::string* error = nullptr);
    // Blocks until every batch so far is safe from a power cut.
    void waitDurable();

    // In the order they were stored; throws AnalyticsEventStoreError if the file cannot be read.
    std::vector<AnalyticsEvent> readAll() const;
    std::size_t count() const;
    // SQLite's own verdict on the file: "ok" when sound.
    std::string integrityCheck() const;

    const std::filesystem::path& file() const { return file_; }

    // True once a damaged file has been replaced by a fresh one with what could be read.
    bool repaired() const { return repaired_; }

private:
    void openFile(OpenMode mode);
    void closeFile();
    bool insertAll(const std::vector<AnalyticsEvent>& events, std::string* error);
    void repair();
    void exec(const char* sql);
    sqlite3_stmt* prepare(const char* sql) const;
    std::string lastError() const;

    std::filesystem::path file_;
    StoreFiles files_;
    sqlite3* db_ = nullptr;
    // A store a start has not finished creating (no table yet): read as empty.
    bool unfinished_ = false;
    bool repaired_ = false;
    sqlite3_stmt* insert_ = nullptr;
    std::unique_ptr<WalCheckpointer> checkpointer_;  // only for a writer in WAL mode
    mutable std::mutex mutex_;
};

}  // namespace engine
