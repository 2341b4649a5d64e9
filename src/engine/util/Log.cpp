/*
 * Sends each log line to stderr, a file and a sink, according to one shared LogState guarded by
 * its mutex. The level functions all go through write, which serves the first two outlets under
 * the lock and calls the sink after releasing it. openFile can shift older logs to numbered names
 * before it starts a new one.
 */
#include "engine/util/Log.h"

#include <chrono>

#include "engine/util/RegularFile.h"
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool echo = true;
    Log::Level least = Log::Level::Warning;
    Log::Sink sink;
};

LogState& state() {
    // Built on first use, so logging already works while other static objects are being
    // constructed.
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

// "2026-12-24 16:33:01.123 ", local time.
std::string timestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    char text[40];
    // Only the part below a second is kept: 1500123 ms gives 123, printed as ".123 " right after
    // the seconds.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(text + n, sizeof text - n, ".%03d ", static_cast<int>(ms));
    return text;
}

std::filesystem::path numbered(const std::filesystem::path& file, int n) {
    std::filesystem::path p = file;
    // += appends to the name itself, so "game.log" with 2 becomes "game.log.2"; /= would make a
    // path inside a folder.
    p += "." + std::to_string(n);
    return p;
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
        // The comparison relies on Level being declared from least to most severe. It limits
        // stderr only; the file and the sink get every level.
        if (s.echo && level >= s.least) std::fprintf(stderr, "%s\n", text.c_str());
        if (s.file.is_open()) {
            s.file << timestamp() << text << '\n';
            // Flushed for each line, so what was logged just before a crash is not lost in the
            // stream's buffer.
            s.file.flush();
        }
        // Copied here and called after the lock is released: the mutex is not recursive, so a sink
        // that logs would otherwise deadlock.
        sink = s.sink;
    }
    if (sink) sink(level, text);
}

bool Log::openFile(const std::filesystem::path& file, int keepOld) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    std::string moved;
    const bool clear = RegularFile::clearWay(file, moved);
    if (clear && keepOld > 0) {
        std::error_code ec;
        // The oldest goes first and the rest shift from high to low, so each rename finds its
        // target free. With keepOld 3: .3 is removed, .2 becomes .3, .1 becomes .2, and the
        // current file becomes .1.
        std::filesystem::remove(numbered(file, keepOld), ec);
        for (int n = keepOld - 1; n >= 1; --n)
            if (std::filesystem::exists(numbered(file, n), ec))
                std::filesystem::rename(numbered(file, n), numbered(file, n + 1), ec);
        if (std::filesystem::exists(file, ec)) std::filesystem::rename(file, numbered(file, 1), ec);
    }
    if (clear) s.file.open(file, keepOld > 0 ? std::ios::trunc : std::ios::app);
    if (!moved.empty()) {
        // Written directly because write() would try to take the mutex already held here.
        std::string text(prefix(Level::Warning));
        text.append("the log was not a regular file; moved to ").append(moved);
        if (s.echo) std::fprintf(stderr, "%s\n", text.c_str());
        if (s.file.is_open()) s.file << text << '\n';
    }
    return s.file.is_open();
}

void Log::setStderrLevel(Level least) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.least = least;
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
