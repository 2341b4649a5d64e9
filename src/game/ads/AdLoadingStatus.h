/*
 * Defines the banner's loading states and pairs each with its name, so that enumName and
 * enumFromName can convert between them.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/util/EnumNames.h"

// Loading state of the banner.
enum class AdLoadingStatus {
    NotLoaded = 0,
    Loading = 1,
    Loaded = 2,
    NoInventory = 3,
};

// A state without a row here would get an empty name from enumName.
inline constexpr std::array<std::pair<AdLoadingStatus, std::string_view>, 4> kAdLoadingStatusNames{{
    {AdLoadingStatus::NotLoaded, "NotLoaded"},
    {AdLoadingStatus::Loading, "Loading"},
    {AdLoadingStatus::Loaded, "Loaded"},
    {AdLoadingStatus::NoInventory, "NoInventory"},
}};

template <>
struct engine::EnumNames<AdLoadingStatus> {
    static constexpr const auto& values = kAdLoadingStatusNames;
};
