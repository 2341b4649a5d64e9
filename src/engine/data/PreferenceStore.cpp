#include "engine/data/PreferenceStore.h"

#include <sqlite3.h>

#include <atomic>
#include <limits>

#include "engine/data/WalCheckpointer.h"
#include "engine/util/Log.h"
#include "engine/util/RegularFile.h"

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

// The identity written into the store the first time it is opened, read from the
// main file alone (immutable: the write-ahead log is not replayed) or as SQLite sees
// it with the log; empty when there is none.
std::string storeIdentity(const std::filesystem::path& file, bool mainFileOnly) {
    sqlite3* db = nullptr;
    std::string id;
    std::string name = mainFileOnly ? StoreFiles::uri(file) + "?immutable=1" : file.string();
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

PreferenceStore::PreferenceStore(const std::filesystem::path& file) : file_(file), files_(file) {
    if (RegularFile::kind(file) == RegularFile::Kind::Other)
        throw PreferenceStoreError("preference file " + file.string() + " is not a regular file");
    files_.logTrusted("PreferenceStore", false, [&file] { setAsideForeignLog(file); });
    bool unreadable = false;
    const std::string why = openFile(unreadable);
    if (why.empty()) {
        if (files_.checkDue()) {
            if (damaged()) repair();
            files_.noteChecked();
        }
        return;
    }
    if (unreadable) throw PreferenceStoreError(why);
    // Kept, not set aside: the save is sound, the disk only cannot take writes now.
    Log::error("PreferenceStore: " + why + "; progress is kept in memory until it can be saved");
    hold();
}

std::string PreferenceStore::openFile(bool& unreadable) {
    unreadable = false;
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        unreadable = rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
        return "cannot open preference file " + file_.string() + ": " + message;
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
        if (!wal) Log::info("PreferenceStore: " + file_.string() + " keeps a rollback journal");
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
            Log::error("PreferenceStore: " + file_.string() +
                       " is read-only; progress will not be saved");
        }
        select_ = prepare("SELECT kind, value FROM preferences WHERE key = ?1");
        upsert_ =
            prepare("INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)");
        delete_ = prepare("DELETE FROM preferences WHERE key = ?1");
        deleteAll_ = prepare("DELETE FROM preferences");
        if (wal) {
            files_.startLog(db_, fresh);
            checkpointer_ = std::make_unique<WalCheckpointer>(files_);
        }
        if (fresh) {
            WalCheckpointer::freshDone(db_);
            checkpointer_->request();
        }
    } catch (const PreferenceStoreError& e) {
        const int code = sqlite3_errcode(db_);
        unreadable = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
        closeFile();
        return e.what();
    }
    return {};
}

void PreferenceStore::closeFile() {
    // Its last sync first; the connection that closes last removes the log.
    checkpointer_.reset();
    for (sqlite3_stmt** stmt : {&select_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (!db_) return;
    sqlite3_close(db_);
    db_ = nullptr;
    files_.recordLog();
    files_.disown();
}

PreferenceStore::~PreferenceStore() {
    if (current() == this) setCurrent(nullptr);
    if (held_) writeHeld(true);
    closeFile();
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

void PreferenceStore::hold() {
    held_.emplace();
    writesFailing_ = true;
    auto take = [this](sqlite3* db) {
        StoreFiles::readableRows(db, "preferences", "key, kind, value", [this](sqlite3_stmt* row) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
            if (key) (*held_)[key] = valueAt(row, 2);
        });
    };
    if (db_) {
        take(db_);
        return;
    }
    // A full disk cannot give SQLite the shared index it reads a log through; a
    // connection that keeps its lock reads the log with an index in memory instead.
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK)
        take(db);
    sqlite3_close(db);
}

bool PreferenceStore::writeHeld(bool now) {
    const auto time = std::chrono::steady_clock::now();
    // A full disk fails each attempt; a write a frame would not find the space any sooner.
    if (!now && time < nextAttempt_) return false;
    nextAttempt_ = time + std::chrono::seconds(1);
    if (!db_) {
        bool unreadable = false;
        if (!openFile(unreadable).empty()) return false;
    }
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE; DELETE FROM preferences", nullptr, nullptr,
                           nullptr) == SQLITE_OK;
    for (auto it = held_->begin(); ok && it != held_->end(); ++it) {
        ok = writeToFile(it->first, it->second);
    }
    ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    held_.reset();
    writesFailing_ = false;
    Log::info("PreferenceStore: the progress held in memory is saved in " + file_.string());
    if (checkpointer_) checkpointer_->request();
    return true;
}

bool PreferenceStore::damaged() {
    if (!db_) return false;
    const int code = sqlite3_errcode(db_);
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || !StoreFiles::sound(db_);
}

void PreferenceStore::repair() {
    // Once a run: a fresh store that fails again is a disk fault, not damage to mend.
    if (repairTried_) return;
    repairTried_ = true;
    closeFile();
    const auto copied = files_.repair("PreferenceStore", {{"preferences", "key, kind, value"}},
                                      [this]() -> sqlite3* {
                                          bool unreadable = false;
                                          return openFile(unreadable).empty() ? db_ : nullptr;
                                      });
    repaired_ = true;
    if (!copied) hold();
}

void PreferenceStore::waitDurable() {
    if (checkpointer_) checkpointer_->waitIdle();
}

std::optional<PreferenceStore::Value> PreferenceStore::lookup(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (held_) {
        auto it = held_->find(key);
        if (it == held_->end()) return std::nullopt;
        return it->second;
    }
    if (!select_) return std::nullopt;
    StatementUse use(select_);
    use.bindText(1, key);
    if (use.step() != SQLITE_ROW) return std::nullopt;
    return valueAt(select_, 0);
}

PreferenceStore::Value PreferenceStore::valueAt(sqlite3_stmt* stmt, int kindColumn) {
    const int column = kindColumn + 1;
    Value value;
    value.kind = static_cast<Kind>(sqlite3_column_int(stmt, kindColumn));
    value.type = sqlite3_column_type(stmt, column);
    value.number = sqlite3_column_int64(stmt, column);
    value.real = sqlite3_column_double(stmt, column);
    if (value.type == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        if (text)
            value.text.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
    }
    return value;
}

bool PreferenceStore::writeToFile(std::optional<std::string_view> key,
                                  const std::optional<Value>& value) {
    if (!db_) return false;
    sqlite3_stmt* stmt = !key ? deleteAll_ : value ? upsert_ : delete_;
    StatementUse use(stmt);
    if (key) use.bindText(1, *key);
    if (value) {
        use.bindInt(2, static_cast<int>(value->kind));
        if (value->type == SQLITE_INTEGER)
            use.bindInt(3, value->number);
        else if (value->type == SQLITE_FLOAT)
            use.bindDouble(3, value->real);
        else if (value->type != SQLITE_NULL)
            use.bindText(3, value->text);
    }
    return use.step() == SQLITE_DONE;
}

void PreferenceStore::write(std::optional<std::string_view> key, const std::optional<Value>& value,
                            const char* what) {
    std::lock_guard lock(mutex_);
    auto keep = [&] {
        if (!key) held_->clear();
        else if (value) (*held_)[std::string(*key)] = *value;
        else if (auto it = held_->find(*key); it != held_->end()) held_->erase(it);
    };
    if (held_) {
        keep();
        writeHeld(false);
        return;
    }
    if (writeToFile(key, value)) {
        writesFailing_ = false;
        if (checkpointer_) checkpointer_->request();
        return;
    }
    Log::error("PreferenceStore: " + std::string(what) + " '" + std::string(key.value_or("*")) +
               "' failed in " + file_.string() + ": " + (db_ ? sqlite3_errmsg(db_) : "closed"));
    if (damaged()) {
        repair();
        if (!held_ && writeToFile(key, value)) {
            if (checkpointer_) checkpointer_->request();
            return;
        }
    }
    if (!held_) hold();
    keep();
}

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
    const auto value = lookup(key);
    if (!value || value->kind != Kind::Int || value->type != SQLITE_INTEGER) return defaultValue;
    if (value->number < std::numeric_limits<int>::min() ||
        value->number > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value->number);
}

void PreferenceStore::setInt(std::string_view key, int value) {
    write(key, Value{Kind::Int, SQLITE_INTEGER, value, 0, {}}, "saving");
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
    const auto value = lookup(key);
    if (!value || value->kind != Kind::Float) return defaultValue;
    if (value->type != SQLITE_FLOAT && value->type != SQLITE_INTEGER) return defaultValue;
    return static_cast<float>(value->type == SQLITE_FLOAT ? value->real
                                                          : static_cast<double>(value->number));
}

void PreferenceStore::setFloat(std::string_view key, float value) {
    // float -> double -> float is exact, so the value reads back unchanged.
    write(key, Value{Kind::Float, SQLITE_FLOAT, 0, static_cast<double>(value), {}}, "saving");
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
    const auto value = lookup(key);
    if (!value || value->kind != Kind::String || value->type != SQLITE_TEXT)
        return std::string(defaultValue);
    return value->text;
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    write(key, Value{Kind::String, SQLITE_TEXT, 0, 0, std::string(value)}, "saving");
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return lookup(key).has_value();
}

void PreferenceStore::deleteKey(std::string_view key) {
    write(key, std::nullopt, "deleting");
}

void PreferenceStore::deleteAll() {
    write(std::nullopt, std::nullopt, "deleting");
}

void PreferenceStore::flushBeforeClose() {
    {
        std::lock_guard lock(mutex_);
        if (held_) writeHeld(true);
    }
    if (checkpointer_)
        checkpointer_->requestLast();
    else
        flush();
}

void PreferenceStore::flush() {
    {
        std::lock_guard lock(mutex_);
        if (held_ && !writeHeld(true)) return;
    }
    if (checkpointer_) {
        // The fold and its syncs run on the checkpointer's thread, not in the caller's frame.
        checkpointer_->request();
        return;
    }
    std::lock_guard lock(mutex_);
    if (!db_) return;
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
