#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// The script of a player who plays the whole game from a fresh install: the consent form, the
// menu, level selection, then every level in the player's order solved by the solution script
// of the template the level order sends it to, Continue after each, back round to level 1, and
// level selection again. Built from the data as it stands, so a template that lands later is
// played without a change here.
class WholeGameScript {
public:
    struct Level {
        int level = 0;           // the player's level
        int templateNumber = 0;  // the template the spawner loads for it
        bool legacy = false;     // the older family, whose manager pays its own coins too
        std::filesystem::path solution;
    };

    // Every level in the player's order under the default level order; empty, with the reason
    // in error, when a level's template or its solution script is missing.
    static std::vector<Level> levels(const std::filesystem::path& dataRoot, std::string& error);
    // False, with the reason in error, when the levels cannot be listed.
    static bool write(const std::filesystem::path& dataRoot, std::ostream& out, std::string& error);
    // The assertions that the level-selection tiles show what a saved level means.
    static void writeTileChecks(int savedLevel, std::ostream& out);
};
