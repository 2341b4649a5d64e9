/*
 * Pairs the reasons an advert was unavailable with their printable names and registers that list
 * with engine::EnumNames.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/util/EnumNames.h"

// Why an advert was not available, in the analytics service's numbering.
enum class AdEventError {
    Undefined = 0,
    Unknown = 1,
    Offline = 2,
    NoFill = 3,
    InternalError = 4,
    InvalidRequest = 5,
    UnableToPrecache = 6,
};

// The array size is fixed at 7. Leaving a row out still compiles, but the gap becomes an extra
// Undefined entry with an empty name.
inline constexpr std::array<std::pair<AdEventError, std::string_view>, 7> kAdEventErrorNames{{
    {AdEventError::Undefined, "Undefined"},
    {AdEventError::Unknown, "Unknown"},
    {AdEventError::Offline, "Offline"},
    {AdEventError::NoFill, "NoFill"},
    {AdEventError::InternalError, "InternalError"},
    {AdEventError::InvalidRequest, "InvalidRequest"},
    {AdEventError::UnableToPrecache, "UnableToPrecache"},
}};

template <>
struct engine::EnumNames<AdEventError> {
    static constexpr const auto& values = kAdEventErrorNames;
};
