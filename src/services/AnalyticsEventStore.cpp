#include "services/AnalyticsEventStore.h"

#include <sqlite3.h>

#include "engine/data/WalCheckpointer.h"

namespace engine {
namespace {

// Kept in the file's user_version. A new database reports 0 and so passes the check for newer
// formats.
constexpr int schemaVersion = 1;

// The schema is written so that a newer build can add columns without breaking older files.
constexpr const char* createSchema = R"sql(
CREATE TABLE IF NOT EXISTS events (
    seq         INTEGER PRIMARY KEY AUTOINCREMENT,
    event_id    TEXT NOT NULL UNIQUE,
    session_id  TEXT NOT NULL,
    client_time REAL NOT NULL,
    kind        TEXT NOT NULL,
    identifier  TEXT NOT NULL,
    fields      TEXT NOT NULL,
    flagged     INTEGER NOT NULL,
    problems    TEXT NOT NULL
);
)sql";

// Finalizes its statement on every way out of a scope, exceptions included; finalizing null does
// nothing. A copy would finalize the same statement twice, so keep it in place.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// NULL reads as an empty string. The byte count is used for the length, so text with embedded zero
// bytes comes back whole.
std::string columnText(sqlite3_stmt* stmt, int column) {
    auto* text = sqlite3_column_text(stmt, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

// SQLITE_TRANSIENT makes SQLite copy the text at once. append needs that, since it passes
// temporary strings that are gone before the statement runs.
void bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The game's strings are not checked for UTF-8; a bad byte becomes U+FFFD rather than an
// exception that would lose the whole batch.
std::string toText(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::filesystem::path AnalyticsEventStore::fileIn(const std::filesystem::path& dataDirectory) {
    return dataDirectory / fileName;
}

AnalyticsEventStore::AnalyticsEventStore(const std::filesystem::path& file, OpenMode mode)
    : file_(file), files_(file) {
    if (mode == OpenMode::CreateIfMissing) {
        std::error_code ec;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    }
    openFile(mode);
    if (mode == OpenMode::CreateIfMissing && files_.checkDue()) {
        if (!StoreFiles::sound(db_)) repair();
        files_.noteChecked();
    }
}

void AnalyticsEventStore::openFile(OpenMode mode) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
    std::string name = file_.string();
    if (mode == OpenMode::CreateIfMissing) {
        flags |= SQLITE_OPEN_CREATE;
        files_.logTrusted("analytics");
    } else {
        // A reader beside a running game moves nothing but what no store could use; a stale
        // log is left for the game's next start to keep aside, and read around.
        files_.clearCompanions("events");
        if (!files_.logTrusted("events", true)) {
            name = StoreFiles::uri(file_) + "?immutable=1";
            flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX;
        }
    }
    if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw AnalyticsEventStoreError("cannot open event store " + file_.string() + ": " + why);
    }
    try {
        sqlite3_busy_timeout(db_, 250);
        int found = 0;
        {
            Statement version{prepare("PRAGMA user_version")};
            if (sqlite3_step(version.stmt) != SQLITE_ROW) {
                throw AnalyticsEventStoreError(lastError());
            }
            found = sqlite3_column_int(version.stmt, 0);
        }
        if (found > schemaVersion) {
            throw AnalyticsEventStoreError("written by a newer version (format " +
                                           std::to_string(found) + ")");
        }
        if (mode == OpenMode::CreateIfMissing) {
            // WAL keeps a reader (the events summary) from blocking the game's writes.
            // NORMAL, not FULL: a committed batch is in the log when COMMIT returns, so a
            // killed process loses none of it (the next open replays the log); what a kill
            // loses is only what the service had not committed yet, under a second of
            // events. A power cut can also lose the batches committed since the last sync;
            // the checkpointer thread syncs right after each commit, so that is at most the
            // last batch or two, always whole batches and never a damaged file. FULL would
            // put that fsync inside the frame that commits.
            bool fresh = false;
            const bool wal = WalCheckpointer::enableWal(db_, fresh);
            exec(createSchema);
            exec(("PRAGMA user_version=" + std::to_string(schemaVersion)).c_str());
            insert_ = prepare(
                "INSERT OR IGNORE INTO events (event_id, session_id, client_time, kind, "
                "identifier, fields, flagged, problems) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
            if (wal) {
                files_.startLog(db_, fresh);
                checkpointer_ = std::make_unique<WalCheckpointer>(files_);
            }
            if (fresh) {
                WalCheckpointer::freshDone(db_);
                checkpointer_->request();
            }
        } else {
            Statement tables{prepare(
                "SELECT count(*), count(CASE WHEN name = 'events' THEN 1 END) FROM sqlite_schema"
                " WHERE type = 'table'")};
            if (sqlite3_step(tables.stmt) != SQLITE_ROW)
                throw AnalyticsEventStoreError(lastError());
            // No table at all: a start made the file and was stopped before its schema.
            unfinished_ = sqlite3_column_int(tables.stmt, 0) == 0;
            if (!unfinished_ && sqlite3_column_int(tables.stmt, 1) != 1) {
                throw AnalyticsEventStoreError("not an analytics event store");
            }
        }
    } catch (const AnalyticsEventStoreError& e) {
        sqlite3_finalize(insert_);
        insert_ = nullptr;
        sqlite3_close(db_);
        db_ = nullptr;
        throw AnalyticsEventStoreError("event store " + file_.string() + ": " + e.what());
    }
}

void AnalyticsEventStore::closeFile() {
    // Only the game's writer keeps the record; a reader has no say in which log is current.
    const bool writer = insert_ != nullptr;
    checkpointer_.reset();
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
    if (writer) files_.recordLog();
    files_.disown();
}

AnalyticsEventStore::~AnalyticsEventStore() {
    closeFile();
}

void AnalyticsEventStore::repair() {
    if (repaired_) return;  // once a run: a fresh store that fails again is a disk fault
    repaired_ = true;
    closeFile();
    files_.repair("analytics",
                  {{"events",
                    "event_id, session_id, client_time, kind, identifier, fields, flagged, "
                    "problems"}},
                  [this]() -> sqlite3* {
                      try {
                          openFile(OpenMode::CreateIfMissing);
                      } catch (const AnalyticsEventStoreError&) {
                          return nullptr;
                      }
                      return db_;
                  });
}

std::string AnalyticsEventStore::lastError() const {
    return sqlite3_errmsg(db_);
}

void AnalyticsEventStore::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied and then freed before the throw.
        std::string why = message ? message : lastError();
        sqlite3_free(message);
        throw AnalyticsEventStoreError(why);
    }
}

// The caller owns the result and must finalize it: insert_ is held until destruction, the others
// sit in a Statement.
sqlite3_stmt* AnalyticsEventStore::prepare(const char* sql) const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        throw AnalyticsEventStoreError(lastError());
    }
    return stmt;
}

bool AnalyticsEventStore::append(const std::vector<AnalyticsEvent>& events, std::string* error) {
    std::lock_guard lock(mutex_);
    if (insertAll(events, error)) return true;
    // A damaged page fails every batch for ever: mend the file once and try again.
    if (!db_ || repaired_ || StoreFiles::sound(db_)) return false;
    repair();
    return insertAll(events, error);
}

bool AnalyticsEventStore::insertAll(const std::vector<AnalyticsEvent>& events, std::string* error) {
    auto fail = [&](const char* step) {
        if (error) *error = std::string(step) + ": " + lastError();
        sqlite3_reset(insert_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (!insert_) {
        if (error) *error = db_ ? "store opened for reading" : "store closed";
        return false;
    }
    if (events.empty()) return true;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail("begin");
    }
    for (const auto& event : events) {
        bindText(insert_, 1, event.eventId);
        bindText(insert_, 2, event.sessionId);
        sqlite3_bind_double(insert_, 3, event.clientTime);
        bindText(insert_, 4, event.kind);
        bindText(insert_, 5, event.identifier);
        bindText(insert_, 6, toText(event.fields));
        sqlite3_bind_int(insert_, 7, event.flagged() ? 1 : 0);
        bindText(insert_, 8, toText(nlohmann::json(event.problems)));
        if (sqlite3_step(insert_) != SQLITE_DONE) return fail("insert");
        sqlite3_reset(insert_);
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
    if (checkpointer_) checkpointer_->request();
    return true;
}

// Returns at once without a checkpointer. The mutex is not taken, so appends can go on during the
// wait.
void AnalyticsEventStore::waitDurable() {
    if (checkpointer_) checkpointer_->waitIdle();
}

std::vector<AnalyticsEvent> AnalyticsEventStore::readAll() const {
    std::lock_guard lock(mutex_);
    std::vector<AnalyticsEvent> events;
    if (unfinished_) return events;
    Statement select{
        prepare("SELECT event_id, session_id, client_time, kind, identifier, fields, problems "
                "FROM events ORDER BY seq")};
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
        AnalyticsEvent event;
        event.eventId = columnText(select.stmt, 0);
        event.sessionId = columnText(select.stmt, 1);
        event.clientTime = sqlite3_column_double(select.stmt, 2);
        event.kind = columnText(select.stmt, 3);
        event.identifier = columnText(select.stmt, 4);
        // A damaged row still counts under its kind and identifier.
        event.fields = nlohmann::json::parse(columnText(select.stmt, 5), nullptr, false);
        if (event.fields.is_discarded()) event.fields = nlohmann::json::object();
        auto problems = nlohmann::json::parse(columnText(select.stmt, 6), nullptr, false);
        if (problems.is_array()) {
            for (const auto& p : problems) {
                if (p.is_string()) event.problems.push_back(p.get<std::string>());
            }
        }
        events.push_back(std::move(event));
    }
    if (rc != SQLITE_DONE) throw AnalyticsEventStoreError("reading events: " + lastError());
    return events;
}

std::size_t AnalyticsEventStore::count() const {
    std::lock_guard lock(mutex_);
    if (unfinished_) return 0;
    Statement select{prepare("SELECT count(*) FROM events")};
    if (sqlite3_step(select.stmt) != SQLITE_ROW) {
        throw AnalyticsEventStoreError("counting events: " + lastError());
    }
    return static_cast<std::size_t>(sqlite3_column_int64(select.stmt, 0));
}

// Returns "ok" for a sound database, otherwise the problems SQLite found, one per line. If no row
// came back at all, the connection's error text takes their place.
std::string AnalyticsEventStore::integrityCheck() const {
    std::lock_guard lock(mutex_);
    Statement check{prepare("PRAGMA integrity_check")};
    std::string result;
    while (sqlite3_step(check.stmt) == SQLITE_ROW) {
        if (!result.empty()) result += '\n';
        result += columnText(check.stmt, 0);
    }
    return result.empty() ? lastError() : result;
}

}  // namespace engine
