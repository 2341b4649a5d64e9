#pragma once

#include <filesystem>

// The desktop's command line: a played run, or one of the subcommands (validate, schema,
// events, notifications, whole-game-script, script-verbs, explore). --help lists them all.
class CommandLine {
public:
    // The process's exit status. dataRoot is the data folder when --data-root is not given.
    static int run(int argc, char** argv, const std::filesystem::path& dataRoot,
                   const char* version);
};
