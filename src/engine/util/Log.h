#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The debug log: every line goes, with its time, to the file once one is opened;
// the terminal (stderr) gets warnings and errors, or every line when verbose.
// Safe to call from any thread.
class Log {
public:
    enum class Level { Info, Warning, Error };

    static void info(std::string_view line);
    static void warning(std::string_view line);
    static void error(std::string_view line);
    static void write(Level level, std::string_view line);

    // Writes to this file from now on (the data directory's log). With keepOld,
    // the file of each earlier run moves aside first (log.1 the latest, up to
    // log.<keepOld>) and the run starts a fresh one; without, lines are appended.
    static bool openFile(const std::filesystem::path& file, int keepOld = 0);
    static void closeFile();

    // Quiet keeps every line off stderr (tests, headless runs that only want the file).
    static void setEchoToStderr(bool echo);
    // The least level stderr shows while echoing (Warning unless verbose).
    static void setStderrLevel(Level least);

    // Every line is also handed to the sink, if one is set (tests read the log this way).
    using Sink = std::function<void(Level, const std::string&)>;
    static void setSink(Sink sink);

    // What is set now, so tests can check they left the log as they found it.
    static bool hasSink();
    static bool echoesToStderr();
    static bool hasFile();
};

}  // namespace engine
