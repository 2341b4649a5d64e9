/*
 * Builds a private game environment for one test and steps it by hand, so that delays can be
 * checked to within a frame. The constructor points the engine's globals at objects the rig owns,
 * open() loads the scene and adds the managers, and run() then moves time forward. State,
 * analytics, log lines and scene objects can be read between steps. The global settings are shared
 * by the whole process, so the rig puts them back when it goes.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/AdsTestRig.h"
#include "game/analytics/RecordingAnalytics.h"
#include "support/ScopedGlobals.h"
#include "support/TempDirectory.h"
#include "game/ads/AdmobAdManager.h"
#include "game/core/GameStateManager.h"
#include "game/core/Utilities.h"
#include "game/level/GameplayManager.h"
#include "game/level/LevelHandler.h"
#include "game/level/LevelSpawner.h"
#include "game/level/References.h"
#include "game/menus/HUD.h"
#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/data/PreferenceStore.h"
#include "engine/device/Screen.h"
#include "engine/services/Services.h"
#include "engine/data/Settings.h"
#include "services/SimulatedAds.h"

// The gameplay scene of tests/fixtures/level with its level templates, a state manager,
// recording analytics and, on request, the ad manager over the ads rig's quick adverts.
// Frames are driven by hand at 60 per second.
class LevelRig {
public:
    static std::filesystem::path fixtureRoot() {
        return std::filesystem::path(PH_TEST_FIXTURES) / "level";
    }

    // Settings, preferences, log sink and services are installed before the engine is created, so
    // nothing the engine starts can pick up the earlier ones. A test may pass its own data root to
    // leave parts of the fixture out.
    explicit LevelRig(bool withAds = false, std::filesystem::path dataRoot = fixtureRoot()) {
        settings_ = std::make_unique<engine::Settings>(
            engine::Settings::load(engine::Settings::defaultFile()));
        engine::Settings::setCurrent(settings_.get());
        store_ = std::make_unique<engine::PreferenceStore>(dir_ / "prefs.sqlite");
        engine::PreferenceStore::setCurrent(store_.get());
        engine::Log::setEchoToStderr(false);
        engine::Log::setSink(
            [this](engine::Log::Level, const std::string& line) { lines_.push_back(line); });
        engine::Services::setAnalytics(&analytics);
        if (withAds) {
            sim = std::make_unique<engine::SimulatedAds>(AdsRig::quickSettings());
            engine::Services::setAds(sim.get());
        }
        engine = std::make_unique<engine::Engine>(std::move(dataRoot));
        // An advert pauses the game through this hook. It captures the rig by address, as the log
        // sink does.
        if (sim) sim->setApplicationPauseHook([this](bool p) { engine->applicationPause(p); });
    }

    ~LevelRig() {
        // The engine goes first, while the services and stores that its components use still
        // exist. The globals are put back before the simulated adverts are destroyed, so no global
        // is left pointing at them.
        engine.reset();
        globals_.reset();
        sim.reset();
    }

    // Globals and lambdas hold the address of this rig and its members, so it must stay where it
    // was built. Deleting the copy operations also keeps the compiler from supplying moves.
    LevelRig(const LevelRig&) = delete;
    LevelRig& operator=(const LevelRig&) = delete;

    // Opens the gameplay scene for the selected level and runs its first frame.
    void open(std::string_view scene = "Scenes/Gameplay") {
        // Load errors are collected but not passed on; a test that cares checks `loaded`. The
        // state manager exists from here on, so state() and reached() must not be called before
        // open().
        std::vector<engine::DataError> errors;
        loaded = engine->loadSceneNow(scene, &errors);
        states = engine->createObject("GameStateManager").addComponent<GameStateManager>();
        if (sim) ads = engine->createObject("AdmobAdManager").addComponent<AdmobAdManager>();
        step();
    }

    void step(float dt = 1.0f / 60.0f) {
        engine->frame(dt);
        if (sim) {
            // Adverts run on real time, so they go on while the game is frozen. Waiting for their
            // callbacks here makes their effects fall in a fixed frame instead of depending on
            // thread timing.
            sim->poll(engine->time().realTime());
            sim->waitForCallbacks();
        }
    }
    // Runs until `seconds` more real seconds have passed.
    void run(double seconds) {
        // Time moves in whole frames, so a run can pass its end by a part of a frame. The 1e-9
        // takes up rounding in the summed frame times, which could otherwise cost an extra frame.
        // run(0) steps nothing.
        const double end = engine->time().realTime() + seconds - 1e-9;
        while (engine->time().realTime() < end) step();
    }

    engine::Object* find(std::string_view path) const { return engine->find(path); }
    LevelSpawner* spawner() const { return engine->findComponent<LevelSpawner>(true); }
    GameplayManager* manager() const { return engine->findComponent<GameplayManager>(true); }
    LevelHandler* level() const {
        // Null while no template is loaded. It already returns the handler while the template
        // waits, inactive, behind the loading panel.
        LevelSpawner* s = spawner();
        return s && s->levelObject ? s->levelObject->getComponent<LevelHandler>() : nullptr;
    }
    GameState state() const { return states->GetCurrentGameState(); }
    bool reached(GameState s) const {
        // Searches the recorded history, so it also finds a state that has since been left.
        return std::find(states->states.begin(), states->states.end(), s) != states->states.end();
    }
    bool hasDesignEvent(std::string_view id) const {
        return std::find(analytics.designEvents.begin(), analytics.designEvents.end(), id) !=
               analytics.designEvents.end();
    }
    bool logHas(std::string_view text) const {
        // Matches a part of a line, so tests need not know the whole message.
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    engine::PreferenceStore& store() { return *store_; }

private:
    // First, so it puts the globals back after everything they point to is gone.
    ScopedGlobals globals_;

public:
    RecordingAnalytics analytics;
    std::unique_ptr<engine::SimulatedAds> sim;
    std::unique_ptr<engine::Engine> engine;
    GameStateManager* states = nullptr;
    AdmobAdManager* ads = nullptr;
    bool loaded = false;

private:
    TempDirectory dir_;
    std::unique_ptr<engine::Settings> settings_;
    // Declared after the directory, so the store is destroyed, and its database closed, before the
    // directory that holds the file.
    std::unique_ptr<engine::PreferenceStore> store_;
    std::vector<std::string> lines_;
};
