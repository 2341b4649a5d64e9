/*
 * Closes a popup by clearing the active popup, stepping the game state back and destroying its
 * object, in that order.
 */
#include "menus/PopupBase.h"

#include "core/GameStateManager.h"
#include "menus/MenusManager.h"
#include "platform/Engine.h"
#include "platform/Registry.h"

PH_COMPONENT(PopupBase) {
    t.field("state", &PopupBase::state);
    t.op("OnBackButtonPressed", &PopupBase::OnBackButtonPressed);
    t.op("UpdateUI", &PopupBase::UpdateUI);
}

void PopupBase::OnBackButtonPressed() {
    GameStateManager* states = GameStateManager::Instance;
    // Without this match, a popup whose state is not current would step back a state that is not
    // its own.
    if (!states || states->GetCurrentGameState() != state) return;
    if (MenusManager::Instance) MenusManager::Instance->currentActivePopup.reset();
    states->BackState();
    engine::Engine::current().destroy(object());
}
