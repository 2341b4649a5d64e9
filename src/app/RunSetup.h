#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DataError.h"

struct GameOptions;
class GameServices;
class GameSystems;
namespace engine {
class Engine;
}

// One run of the game, set up the one way every caller uses (the game, the explorer, the
// random player, the benchmarks): the services, the engine, its systems, then the first scene.
// Torn down in the reverse order, so systems leave before the engine and the engine before
// the services it reports to.
class RunSetup {
public:
    // Null, with the reason in error, when the services cannot start. With realAudio (a
    // window) GameSystems::openSound can move the sound to the device later.
    static std::unique_ptr<RunSetup> start(const GameOptions& game, bool realAudio,
                                           std::string& error);
    ~RunSetup();
    RunSetup(const RunSetup&) = delete;
    RunSetup& operator=(const RunSetup&) = delete;

    GameServices& services() { return *services_; }
    engine::Engine& engine() { return *engine_; }
    GameSystems& systems() { return *systems_; }

    // The first scene and, for the gameplay scene, the level (FirstScene::load).
    bool loadFirstScene(const std::string& scene, std::optional<int> level,
                        std::vector<engine::DataError>& errors);
    // Once a frame, after the frame: the services' own clocks and queues.
    void afterFrame();
    // One headless frame and the services after it.
    void step();

private:
    RunSetup() = default;
    std::unique_ptr<GameServices> services_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<GameSystems> systems_;
};
