/*
 * Carries the game from one scene to the next behind a progress bar. The first frame empties the
 * bar, makes the popup outlive the scene change and starts Load, which requests the scene, fills
 * the bar frame by frame, enters the matching game state and destroys the popup.
 */
#include "game/menus/LoadingPopup.h"

#include "game/core/GameStateManager.h"
#include "game/core/Utilities.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/core/Registry.h"

PH_COMPONENT(LoadingPopup) {
    t.inherit<PopupBase>();
    t.field("fillerImage", &LoadingPopup::fillerImage);
    t.field("fillAmount", &LoadingPopup::fillAmount);
    t.field("fillerSpeed", &LoadingPopup::fillerSpeed);
}

void LoadingPopup::onFirstFrame() {
    showFill(0);
    // Must come before Load starts, or the scene change would take this popup and its running
    // routine with it.
    engine().markSurviveSceneLoads(object());
    startRoutine(Load());
}

void LoadingPopup::showFill(float amount) {
    if (fillerImage) fillerImage->fillAmount = amount;
}

engine::Routine LoadingPopup::Load() {
    co_await engine::WaitSeconds{1};
    // A copy, so the state chosen at the end matches the scene requested here even if the static
    // path changes meanwhile.
    const std::string path = Utilities::nextSceneToLoadPath;
    std::shared_ptr<engine::SceneLoad> load = GameStateManager::Instance
                                                  ? GameStateManager::Instance->LoadSceneAsync(path)
                                                  : engine().loadSceneAsync(path);
    while (fillAmount < 1) {
        co_await engine::EndOfFrame{};
        fillAmount += engine().time().deltaTime() * fillerSpeed;
        showFill(fillAmount);
        // At speed 1 a bar at 0.6 needs another 0.4 seconds; at 10 it needs 0.04.
        if (load && load->done && fillerSpeed < 2) fillerSpeed = 10;
    }
    // The last step can overshoot, say from 0.98 to 1.03, so the bar is set to exactly full.
    showFill(1);
    co_await engine::WaitSeconds{1};
    if (GameStateManager* states = GameStateManager::Instance)
        states->EnterLoadedScene(path == Utilities::GAMEPLAY_SCENE_PATH ? GameState::GAMEPLAY
                                                                        : GameState::MAINMENU);
    engine().destroy(object());
}
