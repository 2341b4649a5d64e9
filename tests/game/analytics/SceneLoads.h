#pragma once

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"

// Loads an empty scene from dataRoot: what a scene load leaves standing survives it.
inline bool loadEmptyScene(engine::Engine& e, const std::filesystem::path& dataRoot) {
    std::filesystem::create_directories(dataRoot / "Scenes");
    std::ofstream(dataRoot / "Scenes" / "Empty.json") << R"({"name": "Empty", "objects": []})";
    return e.loadSceneNow("Scenes/Empty");
}
