#pragma once

#include <array>

#include <string_view>
#include <utility>
#include "engine/util/EnumNames.h"

// Permanent characters of the gameplay scene; the value is also the index into
// References.charactersList, which must keep this order.
enum class Characters {
    NONE = -1,
    MILO = 0,
    PIA = 1,
    TEACHER = 2,
    GORILLA = 3,
    OSRIC = 4,
    ARLO = 5,
};

// Value names as data files and analytics write them.
inline constexpr std::array<std::pair<Characters, std::string_view>, 7> kCharactersNames{{
    {Characters::NONE, "NONE"},
    {Characters::MILO, "MILO"},
    {Characters::PIA, "PIA"},
    {Characters::TEACHER, "TEACHER"},
    {Characters::GORILLA, "GORILLA"},
    {Characters::OSRIC, "OSRIC"},
    {Characters::ARLO, "ARLO"},
}};

constexpr std::string_view toString(Characters value) {
    for (const auto& [v, n] : kCharactersNames)
        if (v == value) return n;
    return {};
}

template <>
struct engine::EnumNames<Characters> {
    static constexpr const auto& values = kCharactersNames;
};
