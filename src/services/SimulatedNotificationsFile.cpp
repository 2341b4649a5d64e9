/*
 * Reads and writes one JSON object per file and converts wall times to and from text. A save
 * writes a temporary file in the same folder, syncs it if asked, closes it and only then renames
 * it, so a failure before the rename leaves the old file untouched. Errors are returned as text
 * for the caller to report, not thrown for a missing file or bad JSON.
 */
#include "services/SimulatedNotificationsFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <locale>
#include <sstream>
#include <system_error>

#include "engine/util/RegularFile.h"

namespace engine {
namespace {

// Call it straight after the failing call, before anything else can change errno.
std::string lastError() {
    return std::strerror(errno);
}

// write may take only part of the text, so this goes on from where it stopped. A call interrupted
// by a signal is tried again.
bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<nlohmann::json> SimulatedNotificationsFile::load(const std::filesystem::path& file,
                                                               std::string& error) {
    // Cleared first, because an empty error is how callers tell an absent file from a damaged one.
    error.clear();
    if (RegularFile::kind(file) == RegularFile::Kind::Absent) return std::nullopt;
    // Records are small; a FIFO, a folder or a huge file is damage, not a record.
    auto text = RegularFile::read(file, 16u << 20, error);
    if (!text) return std::nullopt;
    // With exceptions turned off, bad syntax gives a discarded value, which the next check
    // catches.
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = file.string() + ": not a JSON object";
        return std::nullopt;
    }
    return document;
}

bool SimulatedNotificationsFile::save(const std::filesystem::path& file,
                                      const nlohmann::json& document, std::string& error,
                                      Durability durability) {
    error.clear();
    std::error_code ec;
    const std::filesystem::path dir = file.parent_path();
    // A failure here is not reported by itself; the open below then fails and gives the reason.
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    std::filesystem::path temp = file;
    temp += ".tmp";
    const std::string text =
        document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = temp.string() + ": " + lastError();
        return false;
    }
    const bool sync = durability == Durability::PowerCut;
    bool ok = writeAll(fd, text) && (!sync || ::fsync(fd) == 0);
    if (!ok) error = temp.string() + ": " + lastError();
    // close runs even after a failed write, to release the descriptor, and can itself report a
    // write error. The first error is the one kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = temp.string() + ": " + lastError();
    }
    if (ok && std::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        error = file.string() + ": " + lastError();
    }
    if (!ok) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    if (!sync) return true;
    // The rename itself is only durable once the directory is synced.
    int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// Anything set aside earlier is removed first, so only the latest damaged file is kept. The rename
// overwrites ec, so the result depends on the rename alone.
bool SimulatedNotificationsFile::moveAside(const std::filesystem::path& file) {
    std::filesystem::path aside = file;
    aside += ".unreadable";
    std::error_code ec;
    std::filesystem::remove_all(aside, ec);
    std::filesystem::rename(file, aside, ec);
    return !ec;
}

// Gives empty text when the time cannot be broken down or formatted; parseTime refuses such text.
std::string SimulatedNotificationsFile::timeText(WallTime time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::seconds>(time));
    std::tm utc{};
    if (!gmtime_r(&t, &utc)) return {};
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc) == 0) return {};
    return text;
}

std::optional<WallTime> SimulatedNotificationsFile::parseTime(const std::string& text) {
    std::tm utc{};
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> std::get_time(&utc, "%Y-%m-%dT%H:%M:%SZ");
    if (in.fail()) return std::nullopt;
    char extra = 0;
    // The extraction skips white space, so trailing blanks pass, but any other character after the
    // Z makes the text invalid.
    if (in >> extra) return std::nullopt;
    // timegm reads the fields as UTC; mktime would apply the local time zone.
    const std::time_t t = timegm(&utc);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

}  // namespace engine
