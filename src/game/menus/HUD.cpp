/*
 * Shows the coins and the objective during play and turns button events into game state changes.
 * Pausing works until the outcome is decided or the canvas group stops being interactable, and it
 * also stops the time scale. The coin text is a copy, written by UpdateUI() from the saved coins,
 * so it has to be called after each change.
 */
#include "game/menus/HUD.h"

#include <string>

#include "game/ads/AdIntervalTimer.h"
#include "game/ads/AdmobAdManager.h"
#include "game/analytics/GAHandler.h"
#include "game/core/GameStateManager.h"
#include "game/core/PreferenceHandler.h"
#include "game/menus/ButtonClick.h"
#include "game/menus/MenusManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

PH_COMPONENT(HUD) {
    t.field("coinsTxt", &HUD::coinsTxt);
    t.field("_canvasGroup", &HUD::_canvasGroup);
    t.field("objectiveObj", &HUD::objectiveObj);
    t.field("objectivesText", &HUD::objectivesText);
    t.field("AdLoading", &HUD::AdLoading);
    t.field("adIntervalTimer", &HUD::adIntervalTimer);
    t.op("OnButtonClicked", &HUD::OnButtonClicked);
    t.op("OnPausePressed", &HUD::OnPausePressed);
    t.op("UpdateUI", &HUD::UpdateUI);
    t.op("ShowObjective", &HUD::ShowObjective);
    t.op("disableHUD", &HUD::disableHUD);
}

void HUD::onCreated() {
    if (!_instance) _instance = this;
}

void HUD::onFirstFrame() {
    // The menus manager lives in the splash scene and cannot name this HUD in
    // its data; without this the coin counter would miss every reward.
    if (MenusManager* menus = MenusManager::Instance; menus && !menus->gameplayHud)
        menus->gameplayHud = this;
    // Fills the counter at once, without waiting for the first coin change.
    UpdateUI();
}

void HUD::onDestroyed() {
    if (_instance == this) _instance = nullptr;
}

void HUD::OnButtonClicked(const std::string& btnEvent) {
    ButtonClick::play();
    GameStateManager* states = GameStateManager::Instance;
    if (btnEvent == "Pause") {
        // Refusing here covers OnPausePressed() too, as it comes through this method. The click
        // has sounded by then.
        if (!PauseOffered()) return;
        AdmobAdManager* ads = AdmobAdManager::Instance;
        if (ads) ads->LoadInterstitial();
        GAHandler::LogDesignEvent("Gameplay:PauseTap");
        if (states) states->ChangeGameState(GameState::PAUSED);
        if (ads) ads->HideBanner();
        // Nothing in this class sets the scale back, so whatever leaves the pause has to.
        engine().time().setTimeScale(0);
    } else if (btnEvent == "IAP_Store") {
        if (states) states->ChangeGameState(GameState::IAP_STORE);
    }
    // "GetHint", "SkipLevel" and anything else: the click only.
}

void HUD::OnPausePressed() {
    OnButtonClicked("Pause");
}

void HUD::UpdateUI() {
    if (coinsTxt) coinsTxt->text = std::to_string(PreferenceHandler::coins());
}

void HUD::ShowObjective(const std::string& txt) {
    if (objectiveObj) objectiveObj->setActive(true);
    if (objectivesText) objectivesText->text = txt;
}

// Without a canvas group only outcomeDecided_ counts.
bool HUD::PauseOffered() const {
    return !outcomeDecided_ && (!_canvasGroup || _canvasGroup->interactable);
}

// Hides the widgets through the group and leaves the objects active. Clearing interactable also
// makes PauseOffered() false, so a pause request that does not come from a tap is refused as well.
void HUD::disableHUD() {
    if (!_canvasGroup) return;
    _canvasGroup->alpha = 0;
    _canvasGroup->interactable = false;
    // Invisible widgets must not swallow taps meant for the level behind them.
    _canvasGroup->blocksRaycasts = false;
}
