#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/FirstScene.h"
#include "app/RandomPlay.h"

// What the command line (or the page's address) asks of a played run.
struct PlayOptions {
    bool headless = false;
    std::string scene = FirstScene::kSplash;
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    std::string script;
    bool quiet = false;
    bool tall = false;
    std::string screenshot;
    double screenshotAt = 3.0;
    std::string frameTimes;  // with a window: each frame's work in ms, one a line
    std::optional<int> level;
    RandomPlayOptions randomPlay;  // inputs 0: no random play
};
