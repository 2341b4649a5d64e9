#include "services/JsonLinesAppender.h"

#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "engine/util/Log.h"
#include "engine/util/RegularFile.h"

namespace engine {

JsonLinesAppender::JsonLinesAppender(std::filesystem::path file) : file_(std::move(file)) {}

bool JsonLinesAppender::append(const nlohmann::ordered_json& record) {
    if (file_.empty()) return true;
    // Invalid UTF-8 in a text is replaced rather than refused: the record still counts.
    const std::string line =
        record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::lock_guard lock(mutex_);
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    // Opening a FIFO for writing would wait for a reader forever.
    std::string moved;
    if (!RegularFile::clearWay(file_, moved)) {
        if (!warned_) {
            warned_ = true;
            Log::warning("service records " + file_.string() + " are not a regular file");
        }
        return false;
    }
    if (!moved.empty()) Log::warning("service records were not a regular file; moved to " + moved);
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << line;
    out.flush();
    if (out) return true;
    if (!warned_) {
        warned_ = true;
        Log::warning("cannot write service records to " + file_.string());
    }
    return false;
}

}  // namespace engine
