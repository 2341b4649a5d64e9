/*
 * Reads a solution text in two parts, cut at the gaps mark: the move labels before it and the
 * numbers after it. The moves are split from the first part, while the numbers only filter the
 * gaps the caller passes in.
 */
#include "game/core/IntendedSolution.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr const char* kGaps = "; gaps ";

}  // namespace

std::string IntendedSolution::orderOf(const std::string& solution) {
    return solution.substr(0, solution.find(kGaps));
}

std::vector<std::string> IntendedSolution::movesOf(const std::string& solution) {
    std::vector<std::string> moves;
    const std::string order = orderOf(solution);
    for (std::size_t from = 0; from < order.size();) {
        std::size_t to = order.find(", ", from);
        if (to == std::string::npos) to = order.size();
        moves.push_back(order.substr(from, to - from));
        // Skips the two characters of the separator; after the last move this lands past the end
        // and stops the loop.
        from = to + 2;
    }
    return moves;
}

std::vector<double> IntendedSolution::gapsOf(const std::string& solution,
                                             const std::vector<double>& explored) {
    const auto at = solution.find(kGaps);
    if (at == std::string::npos) return explored;
    std::vector<double> meant;
    std::istringstream in(solution.substr(at + std::string(kGaps).size()));
    for (double gap; in >> gap;) meant.push_back(gap);
    std::vector<double> out;
    // Compared exactly and kept in explored order: explored 0, 1, 2 with "gaps 2" gives just 2.
    for (double gap : explored)
        if (std::find(meant.begin(), meant.end(), gap) != meant.end()) out.push_back(gap);
    return out;
}

bool IntendedSolution::timed(const std::string& solution) {
    return solution.find(kGaps) != std::string::npos;
}
