/*
 * Defines a three-value enum and one name table that serves both toString and engine::EnumNames.
 */
#pragma once

#include <array>

#include <string_view>
#include <utility>
#include "engine/util/EnumNames.h"

enum class CollisionObjectType {
    Coin = 0,
    Fire = 1,
    Water = 2,
};

// Value names as data files and analytics write them.
inline constexpr std::array<std::pair<CollisionObjectType, std::string_view>, 3>
    kCollisionObjectTypeNames{{
        {CollisionObjectType::Coin, "Coin"},
        {CollisionObjectType::Fire, "Fire"},
        {CollisionObjectType::Water, "Water"},
    }};

// Searches by value; a number outside the table, such as 3, gives an empty view. A new enumerator
// needs a table row and a larger array size.
constexpr std::string_view toString(CollisionObjectType value) {
    for (const auto& [v, n] : kCollisionObjectTypeNames)
        if (v == value) return n;
    return {};
}

template <>
struct engine::EnumNames<CollisionObjectType> {
    static constexpr const auto& values = kCollisionObjectTypeNames;
};
