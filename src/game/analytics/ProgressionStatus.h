/*
 * Numbers the stages of a level and ties each to a printable name, which engine::EnumNames finds
 * by type.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/util/EnumNames.h"

// Stage of a level in progression events.
enum class ProgressionStatus {
    Start = 1,
    Complete = 2,
    Fail = 3,
};

// A new stage needs a row here and a larger array size.
inline constexpr std::array<std::pair<ProgressionStatus, std::string_view>, 3>
    kProgressionStatusNames{{
        {ProgressionStatus::Start, "Start"},
        {ProgressionStatus::Complete, "Complete"},
        {ProgressionStatus::Fail, "Fail"},
    }};

template <>
struct engine::EnumNames<ProgressionStatus> {
    static constexpr const auto& values = kProgressionStatusNames;
};
