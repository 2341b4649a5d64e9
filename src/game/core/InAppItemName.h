#pragma once

#include <array>

#include <string_view>
#include <utility>
#include "engine/util/EnumNames.h"

// Item type of analytics business events.
enum class InAppItemName {
    COINS = 0,
    NO_ADS = 1,
};

// Value names as data files and analytics write them.
inline constexpr std::array<std::pair<InAppItemName, std::string_view>, 2> kInAppItemNameNames{{
    {InAppItemName::COINS, "COINS"},
    {InAppItemName::NO_ADS, "NO_ADS"},
}};

constexpr std::string_view toString(InAppItemName value) {
    for (const auto& [v, n] : kInAppItemNameNames)
        if (v == value) return n;
    return {};
}

template <>
struct engine::EnumNames<InAppItemName> {
    static constexpr const auto& values = kInAppItemNameNames;
};
