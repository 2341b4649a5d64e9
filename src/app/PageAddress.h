#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the web page's address may ask of a run: a level to start in and one of the game's own
// scripts to play, "?level=1&script=Level1-solution". The address is outside input, so it
// picks only from these: a level by number, a script by the name of a file in the data's
// Scripts folder (letters, digits and '-', one subfolder at most). Anything else is refused.
struct PageAddress {
    std::optional<int> level;
    std::filesystem::path script;  // empty: none
    std::vector<std::string> problems;

    static constexpr int kLastLevel = 29;

    static PageAddress parse(std::string_view query, const std::filesystem::path& dataRoot);
    static bool isScriptName(std::string_view name);
};
