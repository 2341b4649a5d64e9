#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/GameOptions.h"

struct LevelSurvey;

// Plays every order of a level's player moves, headless, each run from a fresh
// load in its own process, and reports runs that end in neither a win nor a
// loss, and wins by an order the level does not name as intended.
//
// The moves are whatever the active puzzle components offer through PlayerMoves at that
// moment; it knows no puzzle type, so a new mechanic is explored once it offers its moves.
// Each is played once a run through the finger the scripts use (press; a drag over 8 frames,
// held for the move's holdSeconds; release). At each point a run may take any open move or
// wait until one opens that was not open (a wait that opens nothing is dropped: the run
// without it covers it). Every run keeps one gap between moves, for each of Options::gaps,
// and has a temporary data directory of its own, offline. A run is reported when no outcome
// comes settleSeconds after the last move and no move is open.
class LevelExplorer {
public:
    struct Options {
        GameOptions game;
        std::optional<int> level;         // the player's level
        std::optional<int> templateNumber;  // or the first level the order sends to it
        std::vector<double> gaps{0, 0.1, 0.5, 2};
        double settleSeconds = 20;  // game time after the last move for an outcome
        double openSeconds = 30;    // game time from the load for the first move
        int maxMoves = 12;
        int maxRuns = 5000;
        int jobs = 1;
        bool listRuns = false;
    };

    // One run: the gap between moves, and the moves it must start with.
    struct Plan {
        double gap = 0;
        std::vector<std::string> moves;
    };

    struct Run {
        Plan plan;
        int level = 0;
        int templateNumber = 0;
        std::vector<std::string> played;
        std::vector<std::vector<std::string>> openAt;  // the moves open at each move played
        std::string outcome;  // LEVEL_COMPLETE, LEVEL_FAILED, or empty
        std::string problem;  // why the run is reported; empty when it is sound
        std::string error;    // the run could not be played
        double gameSeconds = 0;
        bool pruned = false;  // a wait that opened nothing: the run without it covers it
        std::vector<std::string> intendedSolutions;
    };

    // 0: every run sound; 2: some run reported; 1: the level could not be played.
    // The survey, when asked for, gets the level's figures and findings.
    static int explore(const Options& options, std::ostream& out, LevelSurvey* survey = nullptr);

    // One run in this process; the game's globals are left as the run made them,
    // so callers run it in a process of its own.
    static Run play(const Options& options, const Plan& plan);

    // The choice of making no move until one that is not open yet opens.
    static constexpr const char* kWait = "wait";

    // "tap SlingPin, tap GatePin"
    static std::string movesText(const std::vector<std::string>& moves);
};
