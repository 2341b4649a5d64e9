#pragma once

#include <string>

#include "game/core/GameState.h"
#include "engine/core/Registry.h"

// Which popup the menus manager opens when the game enters a state: the
// template "Popups/" + popupName.
struct MenuData {
    GameState state = GameState::MAINMENU;
    std::string popupName;
};

PH_STRUCT_DECLARE(MenuData);
