#include "game/core/GameStateManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

void GameStateManager::onCreated() {
    claimInstance(*this, SingletonScope::Run, SingletonDuplicate::StayInert);
}

void GameStateManager::onFirstFrame() {
    if (Instance != this) return;
    states.clear();
    states.push_back(GameState::MAINMENU);
}

void GameStateManager::onDestroyed() {
    releaseInstance(*this);
}

GameState GameStateManager::GetCurrentGameState() const {
    return states.empty() ? GameState::MAINMENU : states.back();
}

void GameStateManager::push(GameState state) {
    previousGameState = GetCurrentGameState();
    states.push_back(state);
    if (!OnGameStateChangedEvent.empty()) OnGameStateChangedEvent.notify(state);
}

void GameStateManager::ChangeGameState(GameState state) {
    if (state == previousGameState) {
        BackState();
        return;
    }
    push(state);
}

void GameStateManager::BackState() {
    if (GetCurrentGameState() == GameState::GAMEPLAY) {
        ChangeGameState(GameState::PAUSED);
        return;
    }
    // The stack never empties: back at its bottom asks whether to quit.
    if (states.size() <= 1) {
        if (GetCurrentGameState() != GameState::GAME_QUIT) push(GameState::GAME_QUIT);
        return;
    }
    states.pop_back();
    if (!OnGameStateChangedEvent.empty()) OnGameStateChangedEvent.notify(GetCurrentGameState());
}

void GameStateManager::EnterLoadedScene(GameState state) {
    previousGameState = GetCurrentGameState();
    states.assign(1, GameState::MAINMENU);
    if (state != GameState::MAINMENU) states.push_back(state);
    if (!OnGameStateChangedEvent.empty()) OnGameStateChangedEvent.notify(state);
}

std::shared_ptr<engine::SceneLoad> GameStateManager::LoadSceneAsync(const std::string& scenePath) {
    return engine().loadSceneAsync(scenePath);
}

PH_COMPONENT(GameStateManager) {
    t.op("BackState", &GameStateManager::BackState);
    t.op("ChangeGameState", &GameStateManager::ChangeGameState);
}
