#pragma once

#include <string>

#include "game/menus/PopupBase.h"

// Opened in GAME_QUIT: quit the application or go back.
class GameQuitPopup : public PopupBase {
public:
    void OnButtonPressEvent(const std::string& btnEvent);
    void UpdateUI() override {}
};
