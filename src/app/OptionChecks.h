#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

// Checks of command-line values that CLI11 would otherwise take as they come: an empty path
// means "the default" to the code behind it, and "-1" wraps to a huge unsigned number.
class OptionChecks {
public:
    OptionChecks() = delete;

    // A file or folder named on the command line; `what` says which ("a file").
    static CLI::Validator notEmpty(const std::string& what);
    // Digits only, at most `most`.
    static CLI::Validator wholeNumber(std::uint64_t most);
    // The longest run a --frames may ask for: as long as the longest --seconds.
    static constexpr std::uint64_t kMostFrames = 60'000'000;
};
