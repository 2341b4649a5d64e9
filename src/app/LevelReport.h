#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/LevelExplorer.h"
#include "app/LevelSurvey.h"

// Explores every level template and writes a page a designer can read: each level's
// difficulty figure, its objective line and start screenshot, and the curve as a chart.
class LevelReport {
public:
    // The templates under the data's Levels folder, explored one after another in the
    // player's order. The page is written when reportFile is not empty; the status is
    // the worst of the levels' (see LevelExplorer::explore), or 1 when the page fails.
    static int exploreAll(const LevelExplorer::Options& options,
                          const std::filesystem::path& reportFile, std::ostream& out);

    // The chart of the curve: the player's level across, the figure up.
    static std::string curveSvg(const std::vector<LevelSurvey>& levels);

    // The page; screenshots are named level<N>.png in picturesDir, relative to the page.
    static std::string page(const std::vector<LevelSurvey>& levels,
                            const std::vector<std::string>& objectives,
                            const std::string& picturesDir);

    // The template numbers under dataRoot/Levels, in order.
    static std::vector<int> templates(const std::filesystem::path& dataRoot);

    // True when the default level order sends a player to the survey's template (a
    // template reached only through a remote order is not on the curve).
    static bool onTheCurve(const LevelSurvey& level);
};
