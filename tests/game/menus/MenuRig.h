/*
 * Boots the game's services on the engine owned by the advertising rig and lets a test open the
 * main menu, press its buttons and read the results by object path. Both the constructor and
 * newRun start the adverts first and boot afterwards, because boot works on that engine.
 */
#pragma once

#include <memory>
#include <string>

#include "game/ads/AdsTestRig.h"
#include "game/analytics/RecordingAnalytics.h"
#include "game/core/GameStateManager.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"
#include "game/menus/MainMenuHandler.h"
#include "engine/ui/Button.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/services/Services.h"

// The game's own data with the long-lived services a menu needs: the state
// manager, the menus manager and the advertising layer over simulated ads.
class MenuRig {
public:
    MenuRig() {
        ads.startUp();
        boot();
    }

    // Looked up on every call, so it follows whatever engine the advertising rig holds after a
    // restart.
    engine::Engine& engine() { return *ads.engine; }
    void step() { ads.step(); }
    void run(double seconds) { ads.run(seconds); }

    // The player quits and starts again: saves kept, run state fresh.
    void newRun() {
        // The static run state is reset before anything starts again, and the logs are emptied
        // before boot, so whatever boot records belongs to the new run.
        ads.restart();
        Utilities::resetToDefaults();
        ads.startUp();
        analytics.designEvents.clear();
        analytics.resources.clear();
        boot();
    }

    // Null when the scene fails to load or holds no handler; the step gives the scene one frame
    // before the handler is looked up.
    MainMenuHandler* openMainMenu() {
        if (!engine().loadSceneNow("Scenes/MainMenu")) return nullptr;
        step();
        return engine().findComponent<MainMenuHandler>();
    }

    engine::Object* find(const std::string& path) { return engine().find(path); }
    bool active(const std::string& path) {
        engine::Object* o = find(path);
        return o && o->activeInHierarchy();
    }
    bool click(const std::string& path) {
        engine::Object* o = find(path);
        auto* button = o ? o->getComponent<engine::Button>() : nullptr;
        return button && button->click();
    }
    // Without a manager this reads MAINMENU, so that value alone does not prove that a manager
    // exists.
    GameState state() const {
        return GameStateManager::Instance ? GameStateManager::Instance->GetCurrentGameState()
                                          : GameState::MAINMENU;
    }
    int countDesign(const std::string& id) const {
        return static_cast<int>(
            std::count(analytics.designEvents.begin(), analytics.designEvents.end(), id));
    }
    void loadRewarded() {
        ads.manager->LoadRewardedVideo();
        ads.runUntil([this] { return ads.manager->IsRewardedAdReady(); });
    }

    AdsRig ads;
    RecordingAnalytics analytics;

private:
    void boot() {
        // The root must be set before the prefab below is instantiated, as the loader reads from
        // under it.
        engine().loader().setRoot(PH_SOURCE_DATA_DIR);
        engine::Services::setAnalytics(&analytics);
        engine().createObject("GameStateManager").addComponent<GameStateManager>();
        engine().instantiate("Prefabs/Services/MenusManager");
        step();
    }
};
