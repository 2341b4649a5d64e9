/*
 * Wires the services, the engine and the game systems into one run, which callers load with a
 * scene and then either step headless or drive themselves, calling afterFrame after each frame.
 */
#include "app/RunSetup.h"

#include "app/FirstScene.h"
#include "app/GameServices.h"
#include "app/GameSystems.h"
#include "app/HeadlessDriver.h"
#include "engine/core/Engine.h"

std::unique_ptr<RunSetup> RunSetup::start(const GameOptions& game, bool realAudio,
                                          std::string& error) {
    std::unique_ptr<RunSetup> run(new RunSetup);
    run->services_ = GameServices::start(game, error);
    // The destructor runs on this half-built object too, hence its null test of services_.
    if (!run->services_) return nullptr;
    run->engine_ = std::make_unique<engine::Engine>(game.dataRoot);
    run->systems_ = std::make_unique<GameSystems>(*run->engine_, realAudio);
    run->services_->connect(*run->engine_);
    // An advert on screen pauses the game as the window's losing focus does.
    run->services_->ads().setApplicationPauseHook(
        [systems = run->systems_.get()](bool paused) { systems->applicationPause(paused); });
    return run;
}

RunSetup::~RunSetup() {
    // The hook holds a raw pointer to the systems, so it is cleared before they go; otherwise an
    // advert could call into freed memory.
    if (services_) services_->ads().setApplicationPauseHook({});
    systems_.reset();
    engine_.reset();
    services_.reset();
}

bool RunSetup::loadFirstScene(const std::string& scene, std::optional<int> level,
                              std::vector<engine::DataError>& errors) {
    return FirstScene::load(*engine_, scene, level, errors);
}

void RunSetup::afterFrame() {
    services_->afterFrame(engine_->time().realTime());
}

void RunSetup::step() {
    engine_->frame(HeadlessDriver::kStep);
    afterFrame();
}
