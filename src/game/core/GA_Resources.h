#pragma once

#include <array>

#include <string_view>
#include <utility>
#include "engine/util/EnumNames.h"

// The value's name is the currency of analytics resource events.
enum class GA_Resources {
    Coins = 0,
    Stars = 1,
};

// Value names as data files and analytics write them.
inline constexpr std::array<std::pair<GA_Resources, std::string_view>, 2> kGA_ResourcesNames{{
    {GA_Resources::Coins, "Coins"},
    {GA_Resources::Stars, "Stars"},
}};

constexpr std::string_view toString(GA_Resources value) {
    for (const auto& [v, n] : kGA_ResourcesNames)
        if (v == value) return n;
    return {};
}

template <>
struct engine::EnumNames<GA_Resources> {
    static constexpr const auto& values = kGA_ResourcesNames;
};
