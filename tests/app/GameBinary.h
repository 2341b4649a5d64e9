#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

// One run of the real executable: its exit status and all it printed.
struct GameRun {
    int status = -1;
    std::string out;
};

inline GameRun runGame(const std::string& args) {
    GameRun r;
    std::string cmd = PH_BINARY;
    cmd.append(" ").append(args).append(" 2>&1");
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}
