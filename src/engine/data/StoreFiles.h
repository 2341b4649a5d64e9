#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The files around one SQLite store: its companions (-wal, -shm, -journal), the record
// of the log it writes into (FILE.log-record), and what is kept aside when something
// is wrong. SQLite trusts whatever log lies beside a file and blocks on a FIFO in a
// companion's place; these checks run before it opens the file.
// A store may be open twice at once (the game started twice). Every opener holds a shared
// lock (FILE.lock) while it has the store open; only an opener that can hold it alone judges
// the log or moves files aside, since any other opener's log is live. The record is kept by
// every opener: each starts the log over with its own folds.
class StoreFiles {
public:
    explicit StoreFiles(std::filesystem::path file);
    ~StoreFiles();
    StoreFiles(const StoreFiles&) = delete;
    StoreFiles& operator=(const StoreFiles&) = delete;

    // Lets the lock go, once the store's connection is closed and its log recorded.
    void disown() const;

    // Before the store opens: a companion that is not a regular file is moved aside, and
    // a log that is not the one this store last wrote into (another store's, or an older
    // one of its own) is kept aside as FILE.stale-wal. Each move is logged under who.
    // look: only tells whether the log can be trusted, moves nothing (a reader beside a
    // running game must not take its files away). A log another opener is writing is
    // trusted as it stands. whileAlone runs after a trusted log, while no other opener can
    // come in, and only when none was there. Either way the store is held shared after.
    bool logTrusted(const std::string& who, bool look = false,
                    const std::function<void()>& whileAlone = {}) const;
    // Companions only (the part a reader may do).
    void clearCompanions(const std::string& who) const;

    // Notes the header of the store's current log, so a later start can tell it from a
    // stale one. An absent log is noted as none: any log found later is not ours.
    void recordLog() const;
    // For a connection in WAL mode that just opened the store: the log is made now, while
    // it holds nothing of value, and its header noted, so that a kill at any later moment
    // leaves a log the next start knows as this store's. fresh: the file was made just now.
    void startLog(sqlite3* db, bool fresh) const;
    // Without a record any log is trusted: for a log made before it could be noted.
    void forgetLog() const;
    // The log's header (checkpoint sequence and salts); nothing when there is no log
    // SQLite would read.
    struct LogHeader {
        std::uint32_t sequence = 0;
        std::uint32_t salt1 = 0;
        std::uint32_t salt2 = 0;
        bool operator==(const LogHeader&) const = default;
    };
    std::optional<LogHeader> logHeader() const;

    // True once a week (and for a store never checked): the full check of every page
    // costs a read of the whole file, too much for every start.
    bool checkDue() const;
    void noteChecked() const;

    // SQLite's quick check of every page: true when sound.
    static bool sound(sqlite3* db);
    // Calls row for every row of table that can still be read, in rowid order as far as
    // the damage allows and from the end back to it; the statement's columns are rowid,
    // then columns (a select list).
    static void readableRows(sqlite3* db, const std::string& table, const std::string& columns,
                             const std::function<void(sqlite3_stmt*)>& row);

    // A damaged store, closed by its owner: moved aside as FILE.damaged, reopen makes a
    // fresh one at the file (the owner's connection, or null when it cannot), and every row
    // of tables that can still be read is copied into it. The rows copied; nothing when
    // there is no fresh store. While the store is open elsewhere too it moves nothing: it
    // reopens the file as it is and leaves the mending to a start that has it alone.
    struct TableColumns {
        std::string table;
        std::string columns;
    };
    std::optional<std::size_t> repair(const std::string& who,
                                      const std::vector<TableColumns>& tables,
                                      const std::function<sqlite3*()>& reopen) const;

    // Moves the file and its companions to FILE<suffix> (FILE<suffix>-wal, ...) and drops
    // the record; the name kept in moved. False when the file could not be moved.
    bool setAside(const std::string& suffix, std::string& moved) const;

    const std::filesystem::path& file() const { return file_; }
    // The file as an SQLite URI, for query parameters.
    static std::string uri(const std::filesystem::path& file);
    std::filesystem::path companion(const char* suffix) const;

private:
    struct Record {
        std::optional<LogHeader> log;  // none: the store closed and removed its log
        std::int64_t checkedAt = 0;    // seconds since the epoch
    };
    // Takes the lock alone if no other opener holds it (true), else waits for it shared.
    // Where no lock can be had at all (no lock file can be made) each opener is alone.
    bool alone() const;
    void share() const;
    bool judgeLog(const std::string& who, bool look) const;
    std::optional<Record> readRecord() const;
    void writeRecord(const Record& record) const;

    std::filesystem::path file_;
    mutable int lockFd_ = -1;
    mutable bool alone_ = false;
};

}  // namespace engine
