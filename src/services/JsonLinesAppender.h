#pragma once

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

namespace engine {

// Appends one JSON record per line to a file of service records. Each line is written and
// flushed on its own, so a crash keeps every record already appended. An empty path keeps
// nothing on disk. Safe from any thread.
class JsonLinesAppender {
public:
    explicit JsonLinesAppender(std::filesystem::path file);

    // False (after one warning in the log) when the file cannot be written.
    bool append(const nlohmann::ordered_json& record);
    const std::filesystem::path& file() const { return file_; }

private:
    const std::filesystem::path file_;
    std::mutex mutex_;
    bool warned_ = false;
};

}  // namespace engine
