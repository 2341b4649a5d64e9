#pragma once

#include <string>
#include <vector>

// A level's intended solution as its template names it: its moves in order, as the
// explorer labels them, and, for a timing judgement, the gaps it is meant for:
// "tap RemotePin, tap BalloonPin; gaps 2" (a player must wait for her to sit down).
struct IntendedSolution {
    // "tap RemotePin, tap BalloonPin"
    static std::string orderOf(const std::string& solution);
    // {"tap RemotePin", "tap BalloonPin"}
    static std::vector<std::string> movesOf(const std::string& solution);
    // The explored gaps it is meant for: all of them when it names none.
    static std::vector<double> gapsOf(const std::string& solution, const std::vector<double>& explored);
    static bool timed(const std::string& solution);
};
