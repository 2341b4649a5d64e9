#include "engine/data/PreferenceStore.h"

#include <sqlite3.h>

#include <atomic>
#include <limits>

#include "engine/data/WalCheckpointer.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

std::atomic<PreferenceStore*> currentStore{nullptr};

// A string_view may have a null data pointer, which SQLite would bind as NULL.
const char* textOf(std::string_view text) {
    return text.data() ? text.data() : "";
}

// Bound texts are borrowed (no copy); the guard drops the bindings before the
// caller's buffers can go away.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    void bindText(int index, std::string_view text) {
        sqlite3_bind_text(stmt_, index, textOf(text), static_cast<int>(text.size()), nullptr);
    }
    void bindInt(int index, sqlite3_int64 value) { sqlite3_bind_int64(stmt_, index, value); }
    void bindDouble(int index, double value) { sqlite3_bind_double(stmt_, index, value); }
    int step() { return sqlite3_step(stmt_); }

private:
    sqlite3_stmt* stmt_;
};

std::string uriPath(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '%') uri += "%25";
        else if (c == '?') uri += "%3f";
        else if (c == '#') uri += "%23";
        else uri += c;
    }
    return uri;
}

// The identity written into the store the first time it is opened, read from the
// main file alone (immutable: the write-ahead log is not replayed) or as SQLite sees
// it with the log; empty when there is none.
std::string storeIdentity(const std::filesystem::path& file, bool mainFileOnly) {
    sqlite3* db = nullptr;
    std::string id;
    std::string name = mainFileOnly ? uriPath(file) + "?immutable=1" : file.string();
    if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT id FROM store_identity LIMIT 1", -1, &stmt, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
            id = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return id;
}

// A write-ahead log left beside the file by another database would be replayed over
// this one and replace the save. Such a log is kept aside, and the file opened alone.
void setAsideForeignLog(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path wal = file.string() + "-wal";
    if (std::filesystem::file_size(wal, ec) == 0 || ec) return;
    const std::string own = storeIdentity(file, true);
    if (own.empty() || storeIdentity(file, false) == own) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path part = file.string() + suffix;
        std::filesystem::rename(part, file.string() + ".unreadable" + suffix, ec);
    }
    Log::error("PreferenceStore: the write-ahead log beside " + file.string() +
               " belongs to another database; kept as " + file.string() +
               ".unreadable-wal, the save opened without it");
}

}  // namespace

PreferenceStore::PreferenceStore(const std::filesystem::path& file) : file_(file) {
    setAsideForeignLog(file);
    int rc =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw PreferenceStoreError("cannot open preference file " + file.string() + ": " + message);
    }
    try {
        // Another process (a command-line listing, say) may hold the file briefly.
        sqlite3_busy_timeout(db_, 2000);
        // What each setting can lose. A commit in WAL mode is in the log (the
        // kernel's page cache) when sqlite3_step returns, so a killed process
        // loses no write that returned, at any synchronous level: the next open
        // replays the log. Only a power cut or a kernel crash can lose what the
        // disk has not got yet. FULL buys that by an fsync inside every write,
        // which stalled frames up to 90 ms on a busy disk. NORMAL leaves the
        // commit unsynced and the checkpointer thread syncs the log, then the
        // file, right after each write: a power cut loses at most the writes of
        // the last moments before it (normally well within a frame), and always
        // whole writes, never a damaged file. The rollback journal has no such
        // split, so without WAL every commit syncs itself as before.
        bool fresh = false;
        const bool wal = WalCheckpointer::enableWal(db_, fresh);
        if (!wal) Log::info("PreferenceStore: " + file.string() + " keeps a rollback journal");
        exec(
            "CREATE TABLE IF NOT EXISTS preferences ("
            " key TEXT PRIMARY KEY NOT NULL,"
            " kind INTEGER NOT NULL,"
            " value)");
        // Best effort: a store that cannot take it (read-only) still opens and reads.
        sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS store_identity (id TEXT NOT NULL);"
                     "INSERT INTO store_identity (id) SELECT lower(hex(randomblob(16)))"
                     " WHERE NOT EXISTS (SELECT 1 FROM store_identity)",
                     nullptr, nullptr, nullptr);
        if (sqlite3_db_readonly(db_, "main") == 1) {
            writesFailing_ = true;
            Log::error("PreferenceStore: " + file.string() +
                       " is read-only; progress will not be saved");
        }
        select_ = prepare("SELECT kind, value FROM preferences WHERE key = ?1");
        upsert_ =
            prepare("INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)");
        delete_ = prepare("DELETE FROM preferences WHERE key = ?1");
        deleteAll_ = prepare("DELETE FROM preferences");
        if (wal) checkpointer_ = std::make_unique<WalCheckpointer>(file);
        if (fresh) {
            WalCheckpointer::freshDone(db_);
            checkpointer_->request();
        }
    } catch (...) {
        for (sqlite3_stmt* stmt : {select_, upsert_, delete_, deleteAll_}) sqlite3_finalize(stmt);
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

PreferenceStore::~PreferenceStore() {
    if (current() == this) setCurrent(nullptr);
    // Its last sync first; the connection that closes last removes the log.
    checkpointer_.reset();
    for (sqlite3_stmt* stmt : {select_, upsert_, delete_, deleteAll_}) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

void PreferenceStore::fail(const std::string& what) const {
    throw PreferenceStoreError("preference file " + file_.string() + ": " + what + ": " +
                               sqlite3_errmsg(db_));
}

void PreferenceStore::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw PreferenceStoreError("preference file " + file_.string() + ": " + message);
    }
}

sqlite3_stmt* PreferenceStore::prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        fail("cannot prepare a statement");
    return stmt;
}

void PreferenceStore::runWrite(sqlite3_stmt* stmt, std::string_view key, const char* what) {
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        Log::error("PreferenceStore: " + std::string(what) + " '" + std::string(key) +
                   "' failed in " + file_.string() + ": " + sqlite3_errmsg(db_));
        writesFailing_ = true;
        return;
    }
    writesFailing_ = false;
    if (checkpointer_) checkpointer_->request();
}

void PreferenceStore::waitDurable() {
    if (checkpointer_) checkpointer_->waitIdle();
}

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    StatementUse use(select_);
    use.bindText(1, key);
    if (use.step() != SQLITE_ROW) return defaultValue;
    if (sqlite3_column_int(select_, 0) != static_cast<int>(Kind::Int)) return defaultValue;
    if (sqlite3_column_type(select_, 1) != SQLITE_INTEGER) return defaultValue;
    sqlite3_int64 value = sqlite3_column_int64(select_, 1);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value);
}

void PreferenceStore::setInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    StatementUse use(upsert_);
    use.bindText(1, key);
    use.bindInt(2, static_cast<int>(Kind::Int));
    use.bindInt(3, value);
    runWrite(upsert_, key, "saving");
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    StatementUse use(select_);
    use.bindText(1, key);
    if (use.step() != SQLITE_ROW) return defaultValue;
    if (sqlite3_column_int(select_, 0) != static_cast<int>(Kind::Float)) return defaultValue;
    int type = sqlite3_column_type(select_, 1);
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return defaultValue;
    return static_cast<float>(sqlite3_column_double(select_, 1));
}

void PreferenceStore::setFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    StatementUse use(upsert_);
    use.bindText(1, key);
    use.bindInt(2, static_cast<int>(Kind::Float));
    // float -> double -> float is exact, so the value reads back unchanged.
    use.bindDouble(3, static_cast<double>(value));
    runWrite(upsert_, key, "saving");
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    StatementUse use(select_);
    use.bindText(1, key);
    if (use.step() != SQLITE_ROW) return std::string(defaultValue);
    if (sqlite3_column_int(select_, 0) != static_cast<int>(Kind::String))
        return std::string(defaultValue);
    if (sqlite3_column_type(select_, 1) != SQLITE_TEXT) return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
    int size = sqlite3_column_bytes(select_, 1);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    StatementUse use(upsert_);
    use.bindText(1, key);
    use.bindInt(2, static_cast<int>(Kind::String));
    use.bindText(3, value);
    runWrite(upsert_, key, "saving");
}

bool PreferenceStore::hasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    StatementUse use(select_);
    use.bindText(1, key);
    return use.step() == SQLITE_ROW;
}

void PreferenceStore::deleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    StatementUse use(delete_);
    use.bindText(1, key);
    runWrite(delete_, key, "deleting");
}

void PreferenceStore::deleteAll() {
    std::lock_guard lock(mutex_);
    StatementUse use(deleteAll_);
    runWrite(deleteAll_, "*", "deleting");
}

void PreferenceStore::flushBeforeClose() {
    if (checkpointer_)
        checkpointer_->requestLast();
    else
        flush();
}

void PreferenceStore::flush() {
    if (checkpointer_) {
        // The fold and its syncs run on the checkpointer's thread, not in the caller's frame.
        checkpointer_->request();
        return;
    }
    std::lock_guard lock(mutex_);
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) !=
        SQLITE_OK) {
        // Busy readers only delay the fold; the committed data is safe in the log.
        Log::warning("PreferenceStore: checkpoint of " + file_.string() +
                     " incomplete: " + sqlite3_errmsg(db_));
    }
}

PreferenceStore* PreferenceStore::current() {
    return currentStore.load();
}

void PreferenceStore::setCurrent(PreferenceStore* store) {
    currentStore.store(store);
}

}  // namespace engine
