#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/DataError.h"

namespace engine {
class Engine;
}

// The first scene of a run. The splash brings the run's long-lived services;
// any other first scene gets them from the services scene, as if the game had
// come through the menus, and the gameplay scene then enters GAMEPLAY.
class FirstScene {
public:
    static constexpr const char* kSplash = "Scenes/Splash";
    static constexpr const char* kServices = "Scenes/Services";
    static constexpr const char* kGameplay = "Scenes/MainGame";

    static bool load(engine::Engine& engine, const std::string& scene, std::optional<int> level,
                     std::vector<engine::DataError>& errors);
    // The services scene and its first frame alone (a caller that picks the level afterwards).
    static bool loadServices(engine::Engine& engine, std::vector<engine::DataError>& errors);
    // After the services: the scene itself (GAMEPLAY for the gameplay scene).
    static bool enter(engine::Engine& engine, const std::string& scene,
                      std::vector<engine::DataError>& errors);
};
