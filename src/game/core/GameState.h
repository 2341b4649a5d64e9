/*
 * Defines the game's states and their name table, which reaches toString through
 * engine::EnumNames.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/util/EnumNames.h"

// The screens of the game; the top of the state stack is the current one.
enum class GameState {
    MAINMENU = 0,
    GAMEPLAY = 1,
    PAUSED = 2,
    LEVEL_COMPLETE = 3,
    LEVEL_FAILED = 4,
    SETTINGS = 5,
    GAME_QUIT = 6,
    LOADING = 7,
    LEVEL_SELECTION = 8,
    CUSTOMIZATION = 9,
    IAP_STORE = 10,
};

// The array size is written out, so a new state needs its own row here and a count of 12.
inline constexpr std::array<std::pair<GameState, std::string_view>, 11> kGameStateNames{{
    {GameState::MAINMENU, "MAINMENU"},
    {GameState::GAMEPLAY, "GAMEPLAY"},
    {GameState::PAUSED, "PAUSED"},
    {GameState::LEVEL_COMPLETE, "LEVEL_COMPLETE"},
    {GameState::LEVEL_FAILED, "LEVEL_FAILED"},
    {GameState::SETTINGS, "SETTINGS"},
    {GameState::GAME_QUIT, "GAME_QUIT"},
    {GameState::LOADING, "LOADING"},
    {GameState::LEVEL_SELECTION, "LEVEL_SELECTION"},
    {GameState::CUSTOMIZATION, "CUSTOMIZATION"},
    {GameState::IAP_STORE, "IAP_STORE"},
}};

template <>
struct engine::EnumNames<GameState> {
    static constexpr const auto& values = kGameStateNames;
};

// Stands below the specialisation on purpose: C++ requires EnumNames<GameState> to be specialised
// before a use that would instantiate the general template.
constexpr std::string_view toString(GameState s) {
    return engine::enumName(s);
}
