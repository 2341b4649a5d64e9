/*
 * Boils the explorer's runs of one level down to counts, findings and one difficulty figure. The
 * first pass over the runs tallies outcomes and picks up the level's identity and declared
 * solutions; the second matches each declared solution, at each of its gaps, against the runs that
 * played it. The first pass must finish before the second, which needs the solutions it gathered.
 */
#include "app/LevelSurvey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "game/core/IntendedSolution.h"

namespace {

std::vector<std::string> movesOf(const LevelExplorer::Run& r) {
    std::vector<std::string> out;
    for (const auto& m : r.played)
        if (m != LevelExplorer::kWait) out.push_back(m);
    return out;
}

std::string gapText(double gap) {
    std::ostringstream os;
    os << gap << " s";
    return os.str();
}

}  // namespace

LevelSurvey LevelSurvey::of(const std::vector<LevelExplorer::Run>& runs,
                            const std::vector<double>& gaps) {
    LevelSurvey s;
    bool playable = false;
    for (const auto& r : runs) {
        if (r.level) s.level = r.level, s.templateNumber = r.templateNumber;
        if (!r.intendedSolutions.empty()) s.intendedSolutions = r.intendedSolutions;
        // A run with an error still supplies its level and solutions above, but counts neither as
        // explored nor as won or lost.
        if (!r.error.empty()) continue;
        playable = true;
        ++s.runs;
        s.wins += r.outcome == "LEVEL_COMPLETE";
        s.losses += r.outcome == "LEVEL_FAILED";
    }
    if (!playable) return s;
    if (s.intendedSolutions.empty())
        s.findings.push_back("the level names no intended solution, so any win counts as meant");

    int shortest = std::numeric_limits<int>::max();
    for (const auto& declared : s.intendedSolutions) {
        const std::string solution = IntendedSolution::orderOf(declared);
        shortest = std::min(shortest, static_cast<int>(IntendedSolution::movesOf(declared).size()));
        for (double gap : IntendedSolution::gapsOf(declared, gaps)) {
            bool played = false;
            for (const auto& r : runs) {
                // Gaps compare exactly, so a run matches only when its plan holds the very same
                // double; waits are dropped from the played moves first.
                if (!r.error.empty() || r.plan.gap != gap ||
                    LevelExplorer::movesText(movesOf(r)) != solution)
                    continue;
                played = true;
                // A run without an outcome is reported on its own already.
                if (r.outcome == "LEVEL_FAILED")
                    s.findings.push_back("intended solution loses: gap " + gapText(gap) + ": " +
                                         LevelExplorer::movesText(r.played));
            }
            if (!played)
                s.findings.push_back("intended solution never played: gap " + gapText(gap) + ": " +
                                     solution);
        }
    }
    s.intendedMoves = s.intendedSolutions.empty() ? 0 : shortest;
    // Without a win the difficulty stays at -1, and nothing is divided by zero. Three intended
    // moves, 12 runs and 4 wins give 3 + log2(3), about 4.6.
    if (s.wins > 0)
        s.difficulty = s.intendedMoves + std::log2(static_cast<double>(s.runs) / s.wins);
    return s;
}

std::string LevelSurvey::difficultyText() const {
    if (difficulty < 0) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", difficulty);
    return text;
}
