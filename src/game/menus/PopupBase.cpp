/*
 * Closes a popup by stepping the game state back, and destroys it only if the step went through.
 * The manager's reference is dropped before the step and put back if the step is refused.
 */
#include "game/menus/PopupBase.h"

#include "game/core/GameStateManager.h"
#include "game/menus/MenusManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

PH_COMPONENT(PopupBase) {
    t.field("state", &PopupBase::state);
    t.op("OnBackButtonPressed", &PopupBase::OnBackButtonPressed);
    t.op("UpdateUI", &PopupBase::UpdateUI);
}

void PopupBase::OnBackButtonPressed() {
    GameStateManager* states = GameStateManager::Instance;
    if (!states || states->GetCurrentGameState() != state) return;
    if (MenusManager::Instance) MenusManager::Instance->currentActivePopup.reset();
    // Example: with two states stacked, a depth still at 2 and the same current state mean nothing
    // was left.
    const std::size_t depth = states->states.size();
    states->BackState();
    // Refused (a load under way cannot be undone): the popup stays, as the screen it is.
    if (states->states.size() == depth && states->GetCurrentGameState() == state) {
        if (MenusManager::Instance) MenusManager::Instance->currentActivePopup = this;
        return;
    }
    engine::Engine::current().destroy(object());
}
