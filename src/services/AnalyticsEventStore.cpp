#include "services/AnalyticsEventStore.h"

#include <sqlite3.h>

#include "engine/data/WalCheckpointer.h"

namespace engine {
namespace {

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

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

std::string columnText(sqlite3_stmt* stmt, int column) {
    auto* text = sqlite3_column_text(stmt, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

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
    : file_(file) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
    if (mode == OpenMode::CreateIfMissing) {
        flags |= SQLITE_OPEN_CREATE;
        std::error_code ec;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (sqlite3_open_v2(file.string().c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw AnalyticsEventStoreError("cannot open event store " + file.string() + ": " + why);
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
            if (wal) checkpointer_ = std::make_unique<WalCheckpointer>(file);
            if (fresh) {
                WalCheckpointer::freshDone(db_);
                checkpointer_->request();
            }
        } else {
            Statement table{prepare(
                "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'events'")};
            if (sqlite3_step(table.stmt) != SQLITE_ROW || sqlite3_column_int(table.stmt, 0) != 1) {
                throw AnalyticsEventStoreError("not an analytics event store");
            }
        }
    } catch (const AnalyticsEventStoreError& e) {
        sqlite3_finalize(insert_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw AnalyticsEventStoreError("event store " + file.string() + ": " + e.what());
    }
}

AnalyticsEventStore::~AnalyticsEventStore() {
    checkpointer_.reset();
    sqlite3_finalize(insert_);
    sqlite3_close(db_);
}

std::string AnalyticsEventStore::lastError() const {
    return sqlite3_errmsg(db_);
}

void AnalyticsEventStore::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string why = message ? message : lastError();
        sqlite3_free(message);
        throw AnalyticsEventStoreError(why);
    }
}

sqlite3_stmt* AnalyticsEventStore::prepare(const char* sql) const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        throw AnalyticsEventStoreError(lastError());
    }
    return stmt;
}

bool AnalyticsEventStore::append(const std::vector<AnalyticsEvent>& events, std::string* error) {
    std::lock_guard lock(mutex_);
    auto fail = [&](const char* step) {
        if (error) *error = std::string(step) + ": " + lastError();
        sqlite3_reset(insert_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (!insert_) {
        if (error) *error = "store opened for reading";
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

void AnalyticsEventStore::waitDurable() {
    if (checkpointer_) checkpointer_->waitIdle();
}

std::vector<AnalyticsEvent> AnalyticsEventStore::readAll() const {
    std::lock_guard lock(mutex_);
    std::vector<AnalyticsEvent> events;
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
    Statement select{prepare("SELECT count(*) FROM events")};
    if (sqlite3_step(select.stmt) != SQLITE_ROW) {
        throw AnalyticsEventStoreError("counting events: " + lastError());
    }
    return static_cast<std::size_t>(sqlite3_column_int64(select.stmt, 0));
}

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
