/*
 * Pairs the advert formats with their printable names and registers that list with
 * engine::EnumNames.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/util/EnumNames.h"

// Advert format of an ad event; app-open adverts are reported as OfferWall.
enum class AdEventType {
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6,
};

inline constexpr std::array<std::pair<AdEventType, std::string_view>, 6> kAdEventTypeNames{{
    {AdEventType::Video, "Video"},
    {AdEventType::RewardedVideo, "RewardedVideo"},
    {AdEventType::Playable, "Playable"},
    {AdEventType::Interstitial, "Interstitial"},
    {AdEventType::OfferWall, "OfferWall"},
    {AdEventType::Banner, "Banner"},
}};

template <>
struct engine::EnumNames<AdEventType> {
    // Binds by reference to the inline constexpr array above, so the rows exist once in the
    // program and are not copied here.
    static constexpr const auto& values = kAdEventTypeNames;
};
