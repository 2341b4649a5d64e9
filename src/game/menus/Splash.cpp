/*
 * Runs two timers side by side on the first scene: a delayed loading bar and a connection check.
 * Whichever finishes first calls LoadMainMenu, and isSceneLoadCalled turns the later one into a
 * no-op.
 */
#include "game/menus/Splash.h"

#include <algorithm>

#include "game/analytics/GAHandler.h"
#include "game/core/GameStateManager.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/device/Reachability.h"
#include "engine/core/Registry.h"

PH_COMPONENT(Splash) {
    t.field("LoadingBarFiller", &Splash::LoadingBarFiller);
    t.field("isSceneLoadCalled", &Splash::isSceneLoadCalled);
    t.op("LoadMainMenuScene", &Splash::LoadMainMenuScene);
    t.op("LoadMainMenu", &Splash::LoadMainMenu);
}

void Splash::onFirstFrame() {
    // A short wait once an advert has already taken the player away in this run.
    const bool shortWait =
        !PreferenceHandler::GetLevelCompletedStatus(1) || Utilities::isAppOpenAd_NoDisplay;
    // Also 1 second while level 1 has not been completed; otherwise 8.
    invoke<&Splash::LoadMainMenuScene>(shortWait ? 1.0f : 8.0f);
    startRoutine(CheckConnection());
}

void Splash::LoadMainMenuScene() {
    // With the 8 second wait, the offline exit at about 4 seconds comes first, and no bar may
    // start after it.
    if (isSceneLoadCalled) return;
    loadingBar_ = startRoutine(LoadingBar());
}

engine::Routine Splash::LoadingBar() {
    co_await engine::WaitSeconds{PreferenceHandler::splashSceneTransisionDelay() * 0.5f};
    if (LoadingBarFiller && LoadingBarFiller->object().parent())
        LoadingBarFiller->object().parent()->setActive(true);
    const float stepBase = PreferenceHandler::splashSceneTransisionDelay() * 0.5f;
    // Counted in hundredths so that the stops at 0.5 and 0.7 are exact. Each
    // step waits for its own due time, so rounding every short wait up to a
    // whole frame does not stretch the fill.
    int hundredths = 0;
    double due = engine().time().time();
    while (hundredths <= 100) {
        // Steps of 1 up to 71, then of 2 up to 101: 71/100 + 15/50 makes 1.01 times stepBase. With
        // a delay of 4 seconds, the bar appears after 2 and fills in about 2.02.
        const bool fine = hundredths <= 70;
        due += stepBase / (fine ? 100.0 : 50.0);
        hundredths += fine ? 1 : 2;
        co_await engine::WaitSeconds{
            static_cast<float>(std::max(0.0, due - engine().time().time()))};
        // Values from 51 to 69 are not drawn, so the bar rests at 0.5 and then jumps to 0.7.
        if (hundredths <= 50 || hundredths >= 70) {
            const float fill = std::clamp(static_cast<float>(hundredths) / 100.0f, 0.0f, 1.0f);
            if (LoadingBarFiller) LoadingBarFiller->SetFillAmount(fill);
            if (fill >= 1.0f) break;
        }
    }
    LoadMainMenu();
}

engine::Routine Splash::CheckConnection() {
    co_await engine::WaitSeconds{2};
    // Offline must be seen twice, at about 2 and 4 seconds, so a brief dropout does not cut the
    // splash short.
    if (engine::Reachability::isReachable()) co_return;
    co_await engine::WaitSeconds{2};
    if (engine::Reachability::isReachable()) co_return;
    if (loadingBar_) stopRoutine(loadingBar_);
    LoadMainMenu();
}

void Splash::LoadMainMenu() {
    if (isSceneLoadCalled) return;
    isSceneLoadCalled = true;
    // The offline exit can arrive with the bar partly filled.
    if (LoadingBarFiller) LoadingBarFiller->SetFillAmount(1);
    GAHandler::LogDesignEvent("Splash");
    if (GameStateManager::Instance)
        GameStateManager::Instance->LoadSceneAsync(Utilities::MAINMENU_SCENE_PATH);
}
