#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/util/EnumNames.h"

// Kinds of non-player character; only the gorilla attacks.
enum class NPCtype {
    Gorilla = 0,
};

template <>
struct engine::EnumNames<NPCtype> {
    static constexpr std::array<std::pair<NPCtype, std::string_view>, 1> values{{
        {NPCtype::Gorilla, "Gorilla"},
    }};
};
