/*
 * Decides whether the log lying beside an SQLite file may be replayed, and rescues rows from a
 * file found damaged. Before an open, logTrusted takes the lock and compares the log's header on
 * disk with the one in the record; once the store is open, startLog, recordLog and noteChecked
 * keep that record current. lockFd_ and alone_ carry the lock state from one call to the next,
 * while recordMutex covers the record between threads. repair expects the store's connection to be
 * closed, and runs setAside, reopen and the row copy in that order under the exclusive lock.
 */
#include "engine/data/StoreFiles.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>

#include "engine/data/WalCheckpointer.h"
#include "engine/util/Log.h"
#include "engine/util/RegularFile.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// The record is read, changed and written back by the store and its checkpointer thread.
std::mutex recordMutex;

constexpr std::int64_t checkEverySeconds = 7 * 24 * 3600;

// SQLite stores the log header's numbers big-endian. Each byte is widened before its shift,
// because a plain byte promotes to int and a high one shifted by 24 would not fit. Bytes 0, 0, 1,
// 2 give 258.
std::uint32_t bigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// Wall-clock time, as the value is saved and compared in a later run, where a steady clock may
// have started over.
std::int64_t now() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

StoreFiles::StoreFiles(fs::path file) : file_(std::move(file)) {}

StoreFiles::~StoreFiles() {
    disown();
}

// Only the store's own thread takes or lets go of the lock.
bool StoreFiles::alone() const {
    // The descriptor is opened on first use and kept. A later call made while the lock is shared
    // skips the opening and tries again for the exclusive lock.
    if (lockFd_ < 0) {
        const fs::path path = file_.string() + ".lock";
        const int flags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
        lockFd_ = ::open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
        // A read-only folder: a lock file made earlier still locks.
        if (lockFd_ < 0) lockFd_ = ::open(path.c_str(), O_RDONLY | flags);
        struct stat st {};
        if (lockFd_ >= 0 && (::fstat(lockFd_, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(lockFd_);
            lockFd_ = -1;
        }
        // Nothing to lock with: as before there were locks, this opener is taken for the only one.
        if (lockFd_ < 0) return true;
    } else if (alone_) {
        return true;
    }
    // flock, not fcntl: it holds between two openers in one process too, and closing this
    // descriptor cannot drop the locks SQLite keeps on the store. An opener that is not
    // alone waits shared: the one that is holds it only while it judges.
    alone_ = ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0;
    // Blocks until an exclusive holder calls share or closes its descriptor. It also restores a
    // shared lock held before, since a failed flock conversion may lose the old one.
    if (!alone_) ::flock(lockFd_, LOCK_SH);
    return alone_;
}

void StoreFiles::share() const {
    if (lockFd_ >= 0 && alone_) ::flock(lockFd_, LOCK_SH);
    alone_ = false;
}

// Calling it twice does no harm, and the reset descriptor makes the next alone call open the lock
// file afresh.
void StoreFiles::disown() const {
    if (lockFd_ >= 0) ::close(lockFd_);  // the lock goes with the descriptor
    lockFd_ = -1;
    alone_ = false;
}

// In a URI '?' starts the query, '#' the fragment and '%' an escape, so a path holding them would
// be cut short or misread. "a#1?.db" becomes "file:a%231%3f.db".
std::string StoreFiles::uri(const fs::path& file) {
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '%')
            uri += "%25";
        else if (c == '?')
            uri += "%3f";
        else if (c == '#')
            uri += "%23";
        else
            uri += c;
    }
    return uri;
}

fs::path StoreFiles::companion(const char* suffix) const {
    return fs::path(file_.string() + suffix);
}

void StoreFiles::clearCompanions(const std::string& who) const {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::string moved;
        if (!RegularFile::clearWay(companion(suffix), moved))
            Log::error(who + ": " + companion(suffix).string() +
                       " is not a regular file and cannot be moved aside");
        else if (!moved.empty())
            Log::warning(who + ": " + companion(suffix).string() +
                         " was not a regular file; moved to " + moved + ", the store kept");
    }
}

std::optional<StoreFiles::LogHeader> StoreFiles::logHeader() const {
    const fs::path wal = companion("-wal");
    // O_NONBLOCK keeps a FIFO from hanging the open. The type is then checked on the descriptor
    // itself, so the file examined is the file read.
    int fd = ::open(wal.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    unsigned char header[32];
    struct stat st {};
    const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      ::pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
    ::close(fd);
    // A log shorter than the 32-byte header, an empty one included, counts as no log.
    if (!read) return std::nullopt;
    // A header without SQLite's magic is ignored by SQLite too: nothing of it is replayed.
    const std::uint32_t magic = bigEndian(header);
    // The two magic values differ in the last bit, which tells the byte order of the checksums;
    // the header fields are big-endian under both.
    if (magic != 0x377f0682u && magic != 0x377f0683u) return std::nullopt;
    return LogHeader{bigEndian(header + 12), bigEndian(header + 16), bigEndian(header + 20)};
}

bool StoreFiles::logTrusted(const std::string& who, bool look,
                            const std::function<void()>& whileAlone) const {
    if (!look) clearCompanions(who);
    // Another opener is writing this log now.
    if (!alone()) return true;
    const bool trusted = judgeLog(who, look);
    // Runs before share, so openers waiting for the shared lock in alone stay out until it
    // returns.
    if (trusted && whileAlone) whileAlone();
    share();
    return trusted;
}

bool StoreFiles::judgeLog(const std::string& who, bool look) const {
    const auto header = logHeader();
    if (!header) return true;
    std::error_code ec;
    const auto size = fs::file_size(file_, ec);
    std::string why;
    if (ec || size == 0) {
        why = "there is no store it belongs to";
    } else {
        std::lock_guard lock(recordMutex);
        const auto record = readRecord();
        // A store written before records were kept: nothing to compare with.
        if (!record) return true;
        // A record that says "none" differs from no record at all: here the store is known to have
        // left no log, so the one found came from elsewhere.
        if (!record->log) {
            why = "the store closed with its log folded in";
        } else {
            // Each time SQLite starts the log over it counts the sequence and the first salt
            // up by one; a checkpointer may start it over once more before it notes the header.
            const std::uint32_t ahead = header->sequence - record->log->sequence;
            // With 7.100.5 recorded, 7.100.5 passes, and so do 8.101 and 9.102 with any second
            // salt, which SQLite draws anew at each restart. 10.103 is too far ahead. An older
            // 6.99 wraps the unsigned difference to 4294967295 and fails as well.
            if (ahead <= 2 && header->salt1 == record->log->salt1 + ahead &&
                (ahead > 0 || header->salt2 == record->log->salt2))
                return true;
            why = "it is not the log the store last wrote into";
        }
    }
    if (look) return false;
    std::string kept;
    // The -shm file is the index of that log, so it goes along.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path aside = file_.string() + ".stale" + suffix;
        // Removed even if there is nothing to move in its place, so that an old -shm copy does not
        // end up paired with a newer log.
        fs::remove(aside, ec);
        fs::rename(companion(suffix), aside, ec);
        if (kept.empty()) kept = aside.string();
    }
    Log::error(who + ": the log beside " + file_.string() + " is stale (" + why + "); kept as " +
               kept + ", the store opened without it");
    return false;
}

// Reads text such as "log 7.100.5" and "checked 0" on two lines. An unknown word or a malformed
// value voids the whole record, and judgeLog then trusts the log as if none had been kept.
std::optional<StoreFiles::Record> StoreFiles::readRecord() const {
    std::string error;
    const auto text = RegularFile::read(file_.string() + ".log-record", 4096, error);
    if (!text) return std::nullopt;
    std::istringstream in(*text);
    std::string word, value;
    Record record;
    bool sawLog = false;
    while (in >> word) {
        if (word == "log") {
            if (!(in >> value)) return std::nullopt;
            sawLog = true;
            if (value == "none") continue;
            LogHeader header;
            std::istringstream numbers(value);
            char dot1 = 0, dot2 = 0;
            if (!(numbers >> header.sequence >> dot1 >> header.salt1 >> dot2 >> header.salt2) ||
                dot1 != '.' || dot2 != '.')
                return std::nullopt;
            record.log = header;
        } else if (word == "checked") {
            if (!(in >> record.checkedAt)) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!sawLog) return std::nullopt;
    return record;
}

// Neither this nor readRecord locks recordMutex. The callers hold it across read, change and
// write, and it is not recursive.
void StoreFiles::writeRecord(const Record& record) const {
    std::ostringstream text;
    text << "log ";
    if (record.log)
        text << record.log->sequence << '.' << record.log->salt1 << '.' << record.log->salt2;
    else
        text << "none";
    text << "\nchecked " << record.checkedAt << "\n";
    // Written beside and renamed over, so a kill leaves the old record or the new, whole;
    // beside under a name of this process's own, as another game may write it at once.
    const fs::path next = file_.string() + ".log-record.new" + std::to_string(::getpid());
    {
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out << text.str();
        // If the text could not be written out, the rename is skipped and the old record stays in
        // force.
        if (!out.flush()) return;
    }
    std::error_code ec;
    fs::rename(next, file_.string() + ".log-record", ec);
}

void StoreFiles::recordLog() const {
    std::lock_guard lock(recordMutex);
    const auto existing = readRecord();
    const auto header = logHeader();
    // Two absent logs compare equal too. The checkpointer calls this after its folds, so an
    // unchanged header costs no write.
    if (existing && existing->log == header) return;
    // Starts from the existing record so that the time of the last check survives a new header.
    Record record = existing.value_or(Record{});
    record.log = header;
    writeRecord(record);
}

void StoreFiles::startLog(sqlite3* db, bool fresh) const {
    if (!logHeader()) {
        // Unsynced: a log that holds nothing of value is not worth a sync at start.
        if (!fresh) sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        // Only a store that is not fresh is set back to NORMAL here. A fresh one keeps the
        // synchronous=OFF that enableWal gave it until freshDone is called for it.
        WalCheckpointer::startLog(db);
        if (!fresh) WalCheckpointer::freshDone(db);
    }
    // Looks again, as the write may have failed to make a log. The record is then dropped, since
    // noting "none" would make a log created later look stale.
    if (logHeader())
        recordLog();
    else
        forgetLog();
}

// The time of the last check goes with the record, so checkDue is true afterwards.
void StoreFiles::forgetLog() const {
    std::lock_guard lock(recordMutex);
    std::error_code ec;
    fs::remove(file_.string() + ".log-record", ec);
}

bool StoreFiles::checkDue() const {
    std::lock_guard lock(recordMutex);
    const auto record = readRecord();
    // Without a record the whole time since the epoch counts, which is far over the 604800 seconds
    // of a week. A negative result means the clock was set back, and the check is due rather than
    // put off.
    const std::int64_t since = now() - (record ? record->checkedAt : 0);
    return since >= checkEverySeconds || since < 0;
}

void StoreFiles::noteChecked() const {
    std::lock_guard lock(recordMutex);
    // A new record takes the current log's header. Left empty, it would claim the store closed
    // without a log, and the live one would be judged stale at the next start.
    Record record = readRecord().value_or(Record{logHeader(), 0});
    record.checkedAt = now();
    writeRecord(record);
}

// quick_check gives the single row "ok" or rows describing problems, so the first row decides. A
// check that cannot run counts as unsound.
bool StoreFiles::sound(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        ok = text && std::string(text) == "ok";
    }
    sqlite3_finalize(stmt);
    return ok;
}

void StoreFiles::readableRows(sqlite3* db, const std::string& table, const std::string& columns,
                              const std::function<void(sqlite3_stmt*)>& row) {
    // Names cannot be bound as parameters, so table and columns enter the SQL as written and must
    // be the program's own.
    const std::string select = "SELECT rowid, " + columns + " FROM " + table;
    std::optional<sqlite3_int64> last;
    bool cut = false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, (select + " ORDER BY rowid").c_str(), -1, &stmt, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(stmt);
        return;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        row(stmt);
        last = sqlite3_column_int64(stmt, 0);
    }
    // Any end other than SQLITE_DONE counts as cut, whatever the error was.
    cut = rc != SQLITE_DONE;
    sqlite3_finalize(stmt);
    if (!cut) return;
    // Past a damaged page: from the end back towards it.
    stmt = nullptr;
    if (sqlite3_prepare_v2(db, (select + " WHERE rowid > ?1 ORDER BY rowid DESC").c_str(), -1,
                           &stmt, nullptr) == SQLITE_OK) {
        // The bound is exclusive, so no row is passed twice. If 1 to 39 were read before damage at
        // 40 to 49, this pass runs from the highest rowid down to 50 and stops at the error.
        sqlite3_bind_int64(stmt, 1, last.value_or(std::numeric_limits<sqlite3_int64>::min()));
        while (sqlite3_step(stmt) == SQLITE_ROW) row(stmt);
    }
    sqlite3_finalize(stmt);
}

std::optional<std::size_t> StoreFiles::repair(const std::string& who,
                                              const std::vector<TableColumns>& tables,
                                              const std::function<sqlite3*()>& reopen) const {
    // The store's connection is closed; the lock is taken again for the fresh one.
    if (!alone()) {
        Log::error(who + ": " + file_.string() +
                   " is damaged and open elsewhere too; left for a start that has it alone");
        // The caller gets nothing back here even though reopen may have given the owner a working
        // connection to the damaged file.
        reopen();
        return std::nullopt;
    }
    // Lowers the lock on every return below, so it stays exclusive through the move and the copy.
    struct Share {
        const StoreFiles& files;
        ~Share() { files.share(); }
    } share{*this};
    std::string moved;
    if (!setAside(".damaged", moved)) {
        Log::error(who + ": " + file_.string() + " is damaged and cannot be moved aside");
        return std::nullopt;
    }
    sqlite3* damaged = nullptr;
    // The log was moved under the matching name, so SQLite finds it beside the damaged file.
    sqlite3_open_v2(moved.c_str(), &damaged, SQLITE_OPEN_READONLY, nullptr);
    sqlite3* fresh = reopen();
    std::size_t copied = 0;
    if (fresh) {
        // One transaction for all tables: a failed commit leaves none of the rows, and the count
        // goes back to 0.
        sqlite3_exec(fresh, "BEGIN", nullptr, nullptr, nullptr);
        for (const auto& [table, columns] : tables) {
            // One mark for the rowid and one per column, counted by commas: "a, b, c" has two, so
            // n is 4 and the marks are ?1,?2,?3,?4. A comma inside an expression would throw the
            // count off.
            std::string marks = "?1";
            for (std::size_t i = 2, n = 1 +
                                        static_cast<std::size_t>(
                                            std::count(columns.begin(), columns.end(), ',')) +
                                        1;
                 i <= n; ++i)
                marks += ",?" + std::to_string(i);
            sqlite3_stmt* insert = nullptr;
            // Rowids are carried over, and a row the fresh store already holds wins over a
            // conflicting old one.
            const std::string sql = "INSERT OR IGNORE INTO " + table + " (rowid, " + columns +
                                    ") VALUES (" + marks + ")";
            if (sqlite3_prepare_v2(fresh, sql.c_str(), -1, &insert, nullptr) != SQLITE_OK) {
                sqlite3_finalize(insert);
                // A table the fresh store lacks is passed over, and the others are still copied.
                continue;
            }
            readableRows(damaged, table, columns, [&](sqlite3_stmt* row) {
                for (int i = 0; i < sqlite3_column_count(row); ++i)
                    sqlite3_bind_value(insert, i + 1, sqlite3_column_value(row, i));
                if (sqlite3_step(insert) == SQLITE_DONE) ++copied;
                sqlite3_reset(insert);
            });
            sqlite3_finalize(insert);
        }
        if (sqlite3_exec(fresh, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_exec(fresh, "ROLLBACK", nullptr, nullptr, nullptr);
            copied = 0;
        }
    }
    // A failed open can still hand out a handle that needs closing; closing null does nothing.
    sqlite3_close(damaged);
    Log::error(who + ": " + file_.string() + " was damaged; " + std::to_string(copied) +
               " rows that could be read are in a fresh store, the damaged file kept as " + moved);
    if (!fresh) return std::nullopt;
    return copied;
}

bool StoreFiles::setAside(const std::string& suffix, std::string& moved) const {
    std::error_code ec;
    const fs::path aside = file_.string() + suffix;
    // Companions are often absent, so their errors are ignored. Each call overwrites ec, and only
    // the rename of the store itself decides the result.
    for (const char* part : {"-wal", "-shm", "-journal"}) {
        fs::remove(aside.string() + part, ec);
        fs::rename(companion(part), aside.string() + part, ec);
    }
    // The record describes the log just moved away; kept, it would make the next store's log at
    // this path look stale.
    fs::remove(file_.string() + ".log-record", ec);
    fs::rename(file_, aside, ec);
    if (ec) return false;
    moved = aside.string();
    return true;
}

}  // namespace engine
