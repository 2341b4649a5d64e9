/*
 * Brings a run to its first scene: a chosen level is stored before anything loads, the services
 * scene gets one frame of its own, and only then does the requested scene load. A failed load ends
 * the chain.
 */
#include "app/FirstScene.h"

#include "engine/core/Engine.h"
#include "game/core/GameStateManager.h"
#include "game/core/Utilities.h"

bool FirstScene::loadServices(engine::Engine& eng, std::vector<engine::DataError>& errors) {
    if (!eng.loadSceneNow(kServices, &errors)) return false;
    eng.frame(0);  // the services register and mark themselves to survive
    return true;
}

bool FirstScene::load(engine::Engine& eng, const std::string& scene, std::optional<int> level,
                      std::vector<engine::DataError>& errors) {
    if (level) Utilities::currentSelectedLevel = *level;
    if (scene == kSplash) return eng.loadSceneNow(scene, &errors);
    return loadServices(eng, errors) && enter(eng, scene, errors);
}

bool FirstScene::enter(engine::Engine& eng, const std::string& scene,
                       std::vector<engine::DataError>& errors) {
    if (!eng.loadSceneNow(scene, &errors)) return false;
    // Without a manager the state change is skipped and the load still counts as a success.
    if (GameStateManager::Instance && scene == kGameplay)
        GameStateManager::Instance->ChangeGameState(GameState::GAMEPLAY);
    return true;
}
