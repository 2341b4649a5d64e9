/*
 * Ends or restarts a level by changing the game state. A win or a loss is logged before the state
 * changes, and a win then marks the selected level as passed. Without a GameStateManager the state
 * change is skipped, but the logging and the pass still happen.
 */
#include "game/level/UIManager.h"

#include "engine/core/Registry.h"
#include "game/analytics/GAHandler.h"
#include "game/analytics/ProgressionStatus.h"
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

// The gameplay scene logged this level's start; without its end the older family's levels
// would read as never won nor lost.
void logProgression(ProgressionStatus status) {
    GAHandler::LogProgressionEvent(
        status, Utilities::World, Utilities::Point,
        Utilities::Phase + std::to_string(Utilities::currentSelectedLevel), 0);
}

}  // namespace

void UIManager::onCreated() {
    if (!_instance) _instance = this;
}

void UIManager::onDestroyed() {
    // Only the holder clears the pointer, so destroying a duplicate leaves the first instance in
    // place.
    if (_instance == this) _instance = nullptr;
}

void UIManager::showWinPanel() {
    logProgression(ProgressionStatus::Complete);
    changeState(GameState::LEVEL_COMPLETE);
    PreferenceHandler::passLevel(Utilities::currentSelectedLevel);
}

void UIManager::showLevelLosePanel() {
    logProgression(ProgressionStatus::Fail);
    changeState(GameState::LEVEL_FAILED);
}

void UIManager::ReloadLevel() {
    // Set before the state changes, so whatever reacts to LOADING already finds the scene to load.
    Utilities::nextSceneToLoadPath = Utilities::GAMEPLAY_SCENE_PATH;
    changeState(GameState::LOADING);
}
