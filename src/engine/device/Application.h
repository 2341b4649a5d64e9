#pragma once

#include <filesystem>
#include <string>

namespace engine {

// What the game asks of the application as a whole: where its saves live, who
// it is (from the current Settings), whether it runs headless, and quitting.
class Application {
public:
    // $XDG_DATA_HOME/prankhouse when that is an absolute path, else
    // ~/.local/share/prankhouse.
    static std::filesystem::path defaultDataDirectory();
    // An empty path goes back to the default.
    static void setDataDirectory(const std::filesystem::path& directory);
    // The data directory, created if missing. Returns false with a logged error
    // if it cannot be created.
    static bool ensureDataDirectory();
    static std::filesystem::path dataDirectory();

    // From Settings::current(); empty when no settings are loaded.
    static std::string version();
    static std::string productName();
    static std::string packageIdentifier();

    // Asks the frame loop to stop after the current frame. Safe from any thread.
    static void quit();
    static bool quitRequested();
    static void clearQuitRequest();

    // Data the game played on without (a level with no template): the player gets the
    // fallback, but a headless run reports it as a failure. Empty when nothing is missing.
    static void reportMissingData(const std::string& what);
    static std::string missingData();
    static void clearMissingData();

    static void setHeadless(bool headless);
    static bool headless();
};

}  // namespace engine
