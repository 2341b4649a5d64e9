#pragma once

#include <filesystem>
#include <string>

// Everything a run of the game sets up before its first scene: settings, the
// data directory and its log, the preference store and the simulated services.
struct GameOptions {
    std::filesystem::path dataRoot;      // the game's data/ folder
    std::filesystem::path dataDir;       // saves, logs, service records; empty: the default
    std::filesystem::path remoteConfig;  // stands for the remote-configuration server
    bool offline = false;
    bool headless = false;
    bool quiet = false;    // nothing from the log on the terminal
    bool verbose = false;  // every line of the log on the terminal, not only the warnings
    bool adsOnWorkerThread = false;
    std::string consentRegion;           // empty: the settings' region
    std::string notificationPermission;  // empty: the settings' choice, else granted on request
};
