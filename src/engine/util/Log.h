#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The debug log: every line goes to stderr and, once a file is opened, to that
// file too. Safe to call from any thread.
class Log {
public:
    enum class Level { Info, Warning, Error };

    static void info(std::string_view line);
    static void warning(std::string_view line);
    static void error(std::string_view line);
    static void write(Level level, std::string_view line);

    // Appends to this file from now on (the data directory's log).
    static bool openFile(const std::filesystem::path& file);
    static void closeFile();

    // Quiet keeps lines off stderr (tests, headless runs that only want the file).
    static void setEchoToStderr(bool echo);

    // Every line is also handed to the sink, if one is set (tests read the log this way).
    using Sink = std::function<void(Level, const std::string&)>;
    static void setSink(Sink sink);

    // What is set now, so tests can check they left the log as they found it.
    static bool hasSink();
    static bool echoesToStderr();
    static bool hasFile();
};

}  // namespace engine
