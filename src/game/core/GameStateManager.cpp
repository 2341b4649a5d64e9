#include "game/core/GameStateManager.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/util/Log.h"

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
    // Leaving the level from the pause drops a result that waited behind it.
    if (state == GameState::LOADING) heldResult_.reset();
    previousGameState = GetCurrentGameState();
    states.push_back(state);
    changed();
}

void GameStateManager::changed() {
    // One pause whatever opened it (the button, the back key): the level's clock stands still
    // while the pause popup is the screen, so nothing is decided behind it. Leaving it for
    // another scene lets go, or the loading would wait for ever.
    engine().time().hold(engine::Time::Hold::Pause, GetCurrentGameState() == GameState::PAUSED);
    if (!OnGameStateChangedEvent.empty()) OnGameStateChangedEvent.notify(GetCurrentGameState());
}

namespace {
// Handlers may nest changes; a chain of handlers that keeps asking for changes
// is cut off here rather than growing the stack until the process dies.
constexpr int kMaxNestedChanges = 32;
}  // namespace

bool GameStateManager::enterChange() {
    if (nesting_ >= kMaxNestedChanges) {
        engine::Log::error("GameStateManager: state changes nest too deep; change ignored");
        return false;
    }
    ++nesting_;
    return true;
}

void GameStateManager::ChangeGameState(GameState state) {
    if (!enterChange()) return;
    const bool result = state == GameState::LEVEL_COMPLETE || state == GameState::LEVEL_FAILED;
    // The level is being left (Restart or Home from the pause): what it decides on its way out
    // is no result for the player, and a popup pushed over the load would outlive its scene.
    if (result && GetCurrentGameState() == GameState::LOADING) {
        --nesting_;
        return;
    }
    // A result that comes due in the frame the player paused waits for the resume: the pause
    // popup stays the screen, and nothing is decided behind it.
    if (result && GetCurrentGameState() == GameState::PAUSED) {
        heldResult_ = state;
        --nesting_;
        return;
    }
    // Asking for the state just left undoes its push, but only while that state is still the
    // one below: after a back or a trim the remembered state may be gone from there, and the
    // request is then a plain step forward (the store after backing out of it, Play at home).
    const bool undo = state == previousGameState && states.size() >= 2 &&
                      states[states.size() - 2] == state;
    if (undo) back();
    else push(state);
    --nesting_;
}

void GameStateManager::BackState() {
    if (!enterChange()) return;
    back();
    --nesting_;
}

void GameStateManager::back() {
    // A load once started cannot be undone: going back would leave the stack naming a screen
    // that the new scene replaces, and the loading popup lands its scene all the same.
    if (GetCurrentGameState() == GameState::LOADING) return;
    // Pausing pushes directly: going through ChangeGameState would come back
    // here when PAUSED is the stale previous state, forever.
    if (GetCurrentGameState() == GameState::GAMEPLAY) {
        push(GameState::PAUSED);
        return;
    }
    // The stack never empties: back at its bottom asks whether to quit.
    if (states.size() <= 1) {
        if (GetCurrentGameState() != GameState::GAME_QUIT) push(GameState::GAME_QUIT);
        return;
    }
    const bool resumed = states.back() == GameState::PAUSED;
    states.pop_back();
    changed();
    if (resumed && heldResult_ && GetCurrentGameState() == GameState::GAMEPLAY)
        push(*std::exchange(heldResult_, std::nullopt));
}

void GameStateManager::EnterLoadedScene(GameState state) {
    heldResult_.reset();
    states.assign(1, GameState::MAINMENU);
    if (state != GameState::MAINMENU) states.push_back(state);
    // The trimmed stack's own history: LOADING is gone from it, so asking for LOADING again
    // (Play after coming home) must load rather than undo a push that is no longer there.
    previousGameState = states.size() > 1 ? states[states.size() - 2] : GameState::MAINMENU;
    changed();
}

std::shared_ptr<engine::SceneLoad> GameStateManager::LoadSceneAsync(const std::string& scenePath) {
    return engine().loadSceneAsync(scenePath);
}

PH_COMPONENT(GameStateManager) {
    t.op("BackState", &GameStateManager::BackState);
    t.op("ChangeGameState", &GameStateManager::ChangeGameState);
}
