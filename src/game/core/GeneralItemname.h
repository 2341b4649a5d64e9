/*
 * Defines the prop values and one name table that both toString and engine::EnumNames read, so a
 * prop's name is written in one place.
 */
#pragma once

#include <array>

#include <string_view>
#include <utility>
#include "engine/util/EnumNames.h"

// Props a character can show or carry.
enum class GeneralItemname {
    Beehive = 0,
    // These numbers differ from Characters, where MILO is 0 and PIA is 1, so a cast between the
    // two enums picks the wrong entry.
    Milo = 1,
    Pia = 2,
    HumanCage = 3,
    Bouquet = 4,
    Banana = 5,
    StunnedStarsParticles = 6,
    Crow = 7,
    BeehiveinHand = 8,
    ToyGun = 9,
    SlingShot = 10,
};

// Value names as data files and analytics write them.
inline constexpr std::array<std::pair<GeneralItemname, std::string_view>, 11> kGeneralItemnameNames{
    {
        {GeneralItemname::Beehive, "Beehive"},
        {GeneralItemname::Milo, "Milo"},
        {GeneralItemname::Pia, "Pia"},
        {GeneralItemname::HumanCage, "HumanCage"},
        {GeneralItemname::Bouquet, "Bouquet"},
        {GeneralItemname::Banana, "Banana"},
        {GeneralItemname::StunnedStarsParticles, "StunnedStarsParticles"},
        {GeneralItemname::Crow, "Crow"},
        {GeneralItemname::BeehiveinHand, "BeehiveinHand"},
        {GeneralItemname::ToyGun, "ToyGun"},
        {GeneralItemname::SlingShot, "SlingShot"},
    }};

// Compares values instead of indexing, so the order of the rows does not matter; a value without a
// row gives an empty view.
constexpr std::string_view toString(GeneralItemname value) {
    for (const auto& [v, n] : kGeneralItemnameNames)
        if (v == value) return n;
    return {};
}

template <>
struct engine::EnumNames<GeneralItemname> {
    static constexpr const auto& values = kGeneralItemnameNames;
};
