/*
 * Classifies, moves aside and reads paths so that callers deal only in regular files. The kind is
 * judged by the path itself without following a symbolic link, while reading follows the link and
 * judges what was opened. No state is kept between calls: results come back as return values, with
 * a string argument for the detail.
 */
#include "engine/util/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

RegularFile::Kind RegularFile::kind(const fs::path& file) {
    struct stat st {};
    // A symbolic link counts as Other, even one that leads to a regular file. So does a path that
    // cannot be examined, for instance for lack of permission.
    if (::lstat(file.c_str(), &st) != 0) return errno == ENOENT ? Kind::Absent : Kind::Other;
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

bool RegularFile::clearWay(const fs::path& file, std::string& moved) {
    moved.clear();
    if (kind(file) != Kind::Other) return true;
    fs::path aside = file;
    aside += ".unreadable";
    std::error_code ec;
    fs::remove_all(aside, ec);  // an older one of the same kind
    fs::rename(file, aside, ec);
    if (ec) return false;
    moved = aside.string();
    return true;
}

std::optional<std::string> RegularFile::read(const fs::path& file, std::size_t maxBytes,
                                             std::string& error) {
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    std::optional<std::string> text;
    // The open descriptor is examined, not the path, so a file swapped in after the open cannot
    // slip past the check.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = file.string() + ": not a regular file";
    } else if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        error = file.string() + ": larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        std::string data;
        data.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[16384];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = file.string() + ": " + std::strerror(errno);
                break;
            }
            if (n == 0) {
                text = std::move(data);
                break;
            }
            data.append(buffer, static_cast<std::size_t>(n));
            // The file may grow after its size was taken, so the limit is checked again on what
            // was really read.
            if (data.size() > maxBytes) {
                error = file.string() + ": larger than " + std::to_string(maxBytes) + " bytes";
                break;
            }
        }
    }
    ::close(fd);
    return text;
}

}  // namespace engine
