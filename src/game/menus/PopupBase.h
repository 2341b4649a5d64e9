#pragma once

#include "game/core/GameState.h"
#include "engine/core/Component.h"

// Base of every popup: the state it is open in, and the common way out of it.
class PopupBase : public engine::Component {
public:
    // Set in each popup template: the state in which the popup is open.
    GameState state = GameState::MAINMENU;

    // Each popup refreshes its own texts (usually its coin counter).
    virtual void UpdateUI() = 0;

    // Leaves this popup's state and destroys the popup; does nothing when the
    // game has already moved to another state.
    virtual void OnBackButtonPressed();
    // The device back key on this popup: leaving it, unless the popup has a better way on.
    virtual void OnBackKey() { OnBackButtonPressed(); }
};
