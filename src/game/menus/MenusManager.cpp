#include "game/menus/MenusManager.h"

#include <algorithm>

#include "game/analytics/GDPRHandler.h"
#include "game/core/GameStateManager.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"
#include "game/menus/HUD.h"
#include "game/menus/MainMenuHandler.h"
#include "game/menus/PopupBase.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/util/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

PH_COMPONENT(MenusManager) {
    t.field("menusData", &MenusManager::menusData);
    t.field("gameplayHud", &MenusManager::gameplayHud);
    t.op("CallUpdateUI", &MenusManager::CallUpdateUI);
    t.op("OnPopupClosed", &MenusManager::OnPopupClosed);
}

void MenusManager::onCreated() {
    claimInstance(*this, SingletonScope::Run, SingletonDuplicate::StayInert);
}

void MenusManager::onDestroyed() {
    releaseInstance(*this);
}

void MenusManager::onBecameActive() {
    // Guards against subscribing twice, which would open two popups for one state change.
    if (subscription_) return;
    // The callbacks hold a reference they can test, not a bare this, so a call that comes after
    // the manager is gone does nothing.
    engine::Ref<MenusManager> self(this);
    subscription_ = GameStateManager::OnGameStateChangedEvent.subscribe([self](GameState state) {
        if (self) self->OnGameStateChanged(state);
    });
    // Only the manager in charge refreshes the coin counters.
    coinsSubscription_ = Utilities::OnCoinsChanged.subscribe([self] {
        if (self && Instance == self.get()) self->CallUpdateUI();
    });
}

void MenusManager::onBecameInactive() {
    subscription_.reset();
    coinsSubscription_.reset();
}

void MenusManager::OnGameStateChanged(GameState state) {
    for (const MenuData& entry : menusData) {
        // An entry without a popup name is passed over. If no entry fits the state, nothing opens
        // and the remembered popup stays as it was.
        if (entry.state != state || entry.popupName.empty()) continue;
        engine::Object* popup = engine().instantiate("Popups/" + entry.popupName);
        if (!popup) {
            engine::Log::error("MenusManager: could not open Popups/" + entry.popupName);
            return;
        }
        // Only the reference is replaced; the popup remembered before is not destroyed. The first
        // matching entry wins, so later ones for the same state are not reached.
        currentActivePopup = popup->getComponent<PopupBase>();
        return;
    }
}

void MenusManager::CallUpdateUI() {
    if (mainMenu) mainMenu->UpdateUI();
    if (gameplayHud) gameplayHud->UpdateUI();
    if (currentActivePopup) currentActivePopup->UpdateUI();
}

void MenusManager::OnPopupClosed(bool closePopup) {
    // With false the popup is only forgotten and stays on screen; with true it also goes back and
    // closes itself.
    closeCurrent(closePopup);
}

void MenusManager::closeCurrent(bool callBack) {
    // Cleared before the popup's back runs: going back may open the popup of
    // the state below, and that one must stay remembered.
    engine::Ref<PopupBase> popup = currentActivePopup;
    currentActivePopup.reset();
    if (callBack && popup) popup->OnBackButtonPressed();
}

bool MenusManager::consentRecorded() const {
    // Whatever the player answered: a refusal must not cost the back key.
    return GDPRHandler::IsConsentStepDone();
}

void MenusManager::onFrame() {
    engine::Input* input = engine::Input::of(engine());
    if (!input || !input->backKeyPressed()) return;
    // The consent rule keeps the splash's form from being backed out of; a level is past it,
    // and there the back key always pauses.
    GameStateManager* states = GameStateManager::Instance;
    const bool inLevel = states && std::find(states->states.begin(), states->states.end(),
                                             GameState::GAMEPLAY) != states->states.end();
    if (!consentRecorded() && !inLevel) return;
    input->consumeBackKey();
    onBackKey();
}

void MenusManager::onBackKey() {
    GameStateManager* states = GameStateManager::Instance;
    if (currentActivePopup && states &&
        currentActivePopup->state == states->GetCurrentGameState()) {
        engine::Ref<PopupBase> popup = currentActivePopup;
        currentActivePopup.reset();
        popup->OnBackKey();
        return;
    }
    // The back key pauses only when the pause button would: not while the prank lands.
    if (states && states->GetCurrentGameState() == GameState::GAMEPLAY && HUD::_instance &&
        !HUD::_instance->PauseOffered())
        return;
    if (states) states->BackState();
}
