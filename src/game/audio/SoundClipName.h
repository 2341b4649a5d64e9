/*
 * Gives each effect a fixed number and a text name, and hands the table to the engine's enum
 * lookup, which toString uses.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/util/EnumNames.h"

// Every sound effect the game plays by name.
enum class SoundClipName {
    BUTTON_CLICK = 0,
    PIN_PULLED = 1,
    ITEM_DROPPED = 2,
    PRANK_SUCCESS = 3,
    BLAST = 4,
    LEVEL_COMPLETE = 5,
    LEVEL_FAILED = 6,
    PIN_LOCKED = 7,
    COINS = 8,
};

// A new effect needs an enumerator, a row and a larger count. A count of 10 with nine rows would
// add a nameless entry of value 0, which is BUTTON_CLICK.
inline constexpr std::array<std::pair<SoundClipName, std::string_view>, 9> kSoundClipNames{{
    {SoundClipName::BUTTON_CLICK, "BUTTON_CLICK"},
    {SoundClipName::PIN_PULLED, "PIN_PULLED"},
    {SoundClipName::ITEM_DROPPED, "ITEM_DROPPED"},
    {SoundClipName::PRANK_SUCCESS, "PRANK_SUCCESS"},
    {SoundClipName::BLAST, "BLAST"},
    {SoundClipName::LEVEL_COMPLETE, "LEVEL_COMPLETE"},
    {SoundClipName::LEVEL_FAILED, "LEVEL_FAILED"},
    {SoundClipName::PIN_LOCKED, "PIN_LOCKED"},
    {SoundClipName::COINS, "COINS"},
}};

template <>
struct engine::EnumNames<SoundClipName> {
    static constexpr const auto& values = kSoundClipNames;
};

constexpr std::string_view toString(SoundClipName value) {
    return engine::enumName(value);
}
