#pragma once

#include <filesystem>
#include <string>

struct WindowOptions;
namespace engine {
class Engine;
}

// What only a window or a picture needs (SDL's video, fonts and images, with some sixty shared
// objects behind them) lives in a module of its own, prankhouse-window.so, loaded the first
// time one is asked for: a headless run, a validation or --help never maps those libraries.
// A binary that links the window code in (the tests) has it from the start.
struct WindowModule {
    // WindowDriver::run
    int (*run)(engine::Engine& engine, const WindowOptions& options) = nullptr;
    // Renderer::screenshot
    bool (*screenshot)(engine::Engine& engine, const std::filesystem::path& png, int width,
                       int height) = nullptr;

    // Loaded on the first call and kept; null, with the reason, when it cannot be had.
    static const WindowModule* get(std::string& error);
    // The window code hands its functions over as it loads.
    static bool provide(const WindowModule& module);
};
