#pragma once

// Real damage to a store's disk and files, for the tests that check a save survives it.

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDirectory.h"

// A 1 MB tmpfs mounted over a fresh directory; ok() is false (with why()) where the
// machine does not let this process mount one.
class SmallDisk {
public:
    SmallDisk() {
        if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, "size=1m") == 0)
            mounted_ = true;
        else
            why_ = "a 1 MB tmpfs cannot be mounted here (needs root): " +
                   std::string(std::strerror(errno));
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return dir_.path(); }

    // Takes every free byte; free() gives them back.
    void fill() {
        int fd = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        std::vector<char> block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        // The last partial block too.
        while (::write(fd, block.data(), 1) > 0) {
        }
        ::close(fd);
    }
    void free() { std::filesystem::remove(filler()); }

private:
    std::filesystem::path filler() const { return dir_.path() / "filler"; }
    TempDirectory dir_;
    bool mounted_ = false;
    std::string why_;
};

// Overwrites one leaf page of table (one in the middle, or the last, where new rows go)
// with noise, as a failing disk would; the page number, or 0 when the table has fewer
// than three leaves.
inline int damageLeafPage(const std::filesystem::path& file, const std::string& table,
                          bool last = false) {
    sqlite3* db = nullptr;
    std::vector<int> leaves;
    int pageSize = 4096;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        const std::string sql =
            "SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' ORDER BY path";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(stmt) == SQLITE_ROW) leaves.push_back(sqlite3_column_int(stmt, 0));
        }
        sqlite3_finalize(stmt);
        if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            pageSize = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    if (leaves.size() < 3) return 0;
    const int page = leaves[last ? leaves.size() - 1 : leaves.size() / 2];
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(static_cast<std::streamoff>(page - 1) * pageSize);
    for (int i = 0; i < pageSize; ++i) out.put(static_cast<char>((i * 131 + 7) & 0xff));
    return page;
}

// Something that is not a regular file where a store's companion goes.
inline void putInTheWay(const std::filesystem::path& place, bool fifo) {
    if (fifo)
        ::mkfifo(place.c_str(), 0644);
    else
        std::filesystem::create_directory(place);
}
