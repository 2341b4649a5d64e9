#pragma once

#include <string>
#include <vector>

#include "app/LevelExplorer.h"

// What the explorer learned of one level: how its runs ended, what its template
// means to be the way to win, what is wrong with that intent, and how hard it is.
struct LevelSurvey {
    int level = 0;
    int templateNumber = 0;
    int runs = 0;
    int wins = 0;
    int losses = 0;
    int reported = 0;  // runs and findings the explorer reports
    std::vector<std::string> intendedSolutions;
    int intendedMoves = 0;  // the shortest intended solution's moves
    // Moves of the shortest intended solution, plus log2 of explored runs per win:
    // each move is one more thing to work out, and each halving of the share of
    // runs that win is one more wrong turn a player meets. Negative: never won.
    double difficulty = -1;
    // A template that names no intended solution, and an intended solution that
    // loses or is never played at one of the explored gaps.
    std::vector<std::string> findings;

    static LevelSurvey of(const std::vector<LevelExplorer::Run>& runs,
                          const std::vector<double>& gaps);

    // "4.6", or "-" for a level nobody wins
    std::string difficultyText() const;
};
