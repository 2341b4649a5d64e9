/*
 * Numbers the two directions of a resource event and ties each to a printable name, found by type
 * through engine::EnumNames.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/util/EnumNames.h"

// Direction of a resource event: coins granted or spent.
enum class ResourceFlowType {
    Source = 1,
    Sink = 2,
};

// The array size and rows must follow the enumerators.
inline constexpr std::array<std::pair<ResourceFlowType, std::string_view>, 2>
    kResourceFlowTypeNames{{
        {ResourceFlowType::Source, "Source"},
        {ResourceFlowType::Sink, "Sink"},
    }};

template <>
struct engine::EnumNames<ResourceFlowType> {
    static constexpr const auto& values = kResourceFlowTypeNames;
};
