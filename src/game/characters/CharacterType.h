/*
 * Defines the role enum and its name table; MainCharacter::onFrame moves Teacher and milo, while
 * Pia gets no per-frame step there.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/util/EnumNames.h"

// The role a MainCharacter plays.
enum class CharacterType {
    Teacher = 0,
    milo = 1,
    Pia = 2,
};

template <>
struct engine::EnumNames<CharacterType> {
    static constexpr std::array<std::pair<CharacterType, std::string_view>, 3> values{{
        {CharacterType::Teacher, "Teacher"},
        {CharacterType::milo, "milo"},
        {CharacterType::Pia, "Pia"},
    }};
};
