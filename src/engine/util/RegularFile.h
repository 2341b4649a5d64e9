#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Files of the data directory and files named on the command line: only regular files
// are opened. A FIFO would block the first frame forever and a folder reads as nothing.
class RegularFile {
public:
    enum class Kind { Absent, Regular, Other };
    static Kind kind(const std::filesystem::path& file);

    // Makes way for a regular file: something else in its place is renamed to
    // FILE.unreadable (kept, not deleted). False when it could not be moved.
    static bool clearWay(const std::filesystem::path& file, std::string& moved);

    // The whole file, opened without blocking; nothing (with the reason) when it is
    // absent, not a regular file or larger than maxBytes.
    static std::optional<std::string> read(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string& error);
};

}  // namespace engine
