#include "engine/util/Log.h"

#include "engine/util/RegularFile.h"

#include <cstdio>
#include <fstream>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool echo = true;
    Log::Sink sink;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* prefix(Log::Level level) {
    switch (level) {
        case Log::Level::Warning:
            return "warning: ";
        case Log::Level::Error:
            return "error: ";
        default:
            return "";
    }
}

}  // namespace

void Log::info(std::string_view line) {
    write(Level::Info, line);
}
void Log::warning(std::string_view line) {
    write(Level::Warning, line);
}
void Log::error(std::string_view line) {
    write(Level::Error, line);
}

void Log::write(Level level, std::string_view line) {
    auto& s = state();
    std::string text = std::string(prefix(level)) + std::string(line);
    Sink sink;
    {
        std::lock_guard lock(s.mutex);
        if (s.echo) std::fprintf(stderr, "%s\n", text.c_str());
        if (s.file.is_open()) {
            s.file << text << '\n';
            s.file.flush();
        }
        sink = s.sink;
    }
    if (sink) sink(level, text);
}

bool Log::openFile(const std::filesystem::path& file) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    std::string moved;
    const bool clear = RegularFile::clearWay(file, moved);
    if (clear) s.file.open(file, std::ios::app);
    if (!moved.empty()) {
        std::string text(prefix(Level::Warning));
        text.append("the log was not a regular file; moved to ").append(moved);
        if (s.echo) std::fprintf(stderr, "%s\n", text.c_str());
        if (s.file.is_open()) s.file << text << '\n';
    }
    return s.file.is_open();
}

void Log::closeFile() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.file.close();
}

void Log::setEchoToStderr(bool echo) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

void Log::setSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
}

bool Log::hasSink() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return static_cast<bool>(s.sink);
}

bool Log::echoesToStderr() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.echo;
}

bool Log::hasFile() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.file.is_open();
}

}  // namespace engine
