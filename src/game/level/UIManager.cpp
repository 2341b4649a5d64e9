#include "game/level/UIManager.h"

#include "engine/core/Registry.h"
#include "game/core/GameStateManager.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"

PH_COMPONENT(UIManager) {
    t.field("levelFailPanel", &UIManager::levelFailPanel);
    t.field("levelWinPanel", &UIManager::levelWinPanel);
    t.op("showWinPanel", &UIManager::showWinPanel);
    t.op("showLevelLosePanel", &UIManager::showLevelLosePanel);
    t.op("ReloadLevel", &UIManager::ReloadLevel);
}

namespace {

void changeState(GameState state) {
    if (GameStateManager::Instance) GameStateManager::Instance->ChangeGameState(state);
}

}  // namespace

void UIManager::onCreated() {
    if (!_instance) _instance = this;
}

void UIManager::onDestroyed() {
    if (_instance == this) _instance = nullptr;
}

void UIManager::showWinPanel() {
    changeState(GameState::LEVEL_COMPLETE);
    // Replaying an earlier level leaves the saved progress where it is.
    const int saved = PreferenceHandler::currentLevel();
    if (saved == Utilities::currentSelectedLevel) PreferenceHandler::setCurrentLevel(saved + 1);
}

void UIManager::showLevelLosePanel() {
    changeState(GameState::LEVEL_FAILED);
}

void UIManager::ReloadLevel() {
    Utilities::nextSceneToLoadPath = Utilities::GAMEPLAY_SCENE_PATH;
    changeState(GameState::LOADING);
}
