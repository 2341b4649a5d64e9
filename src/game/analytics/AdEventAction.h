/*
 * Pairs the advert actions with their printable names and registers that list with
 * engine::EnumNames.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/util/EnumNames.h"

// What happened to an advert, in the analytics service's numbering.
enum class AdEventAction {
    // Numbering starts at 1, so a zero-initialised variable matches none of these actions and
    // finds no name in the list.
    Clicked = 1,
    Show = 2,
    FailedShow = 3,
    RewardReceived = 4,
    Request = 5,
    Loaded = 6,
};

inline constexpr std::array<std::pair<AdEventAction, std::string_view>, 6> kAdEventActionNames{{
    {AdEventAction::Clicked, "Clicked"},
    {AdEventAction::Show, "Show"},
    {AdEventAction::FailedShow, "FailedShow"},
    {AdEventAction::RewardReceived, "RewardReceived"},
    {AdEventAction::Request, "Request"},
    {AdEventAction::Loaded, "Loaded"},
}};

template <>
struct engine::EnumNames<AdEventAction> {
    static constexpr const auto& values = kAdEventActionNames;
};
