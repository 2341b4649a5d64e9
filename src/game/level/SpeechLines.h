#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/Registry.h"

namespace engine {
class DataLoader;
}

// One recorded line: its sound file, who says it and the text its bubble shows.
struct SpeechLine {
    std::string file;
    std::string speaker;
    std::string text;
};

// The texts of the recorded lines (Audio/lines.json), read field by field like every other
// data file, so that a number where a text belongs is a reported mistake, not a crash.
struct SpeechLines {
    std::vector<SpeechLine> lines;

    static constexpr const char* kPath = "Audio/lines";
    // Nothing (with every mistake in `errors`) when the file is missing or malformed.
    static std::optional<SpeechLines> load(engine::DataLoader& loader, std::string_view path,
                                           std::vector<engine::DataError>& errors);
};

PH_STRUCT_DECLARE(SpeechLine);
PH_STRUCT_DECLARE(SpeechLines);
