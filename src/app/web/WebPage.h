#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

// The game's side of the web page (index.html): what the page may ask of the run, and the save
// folder kept in the browser's IndexedDB. The page mounts that folder and reads it back before
// the game starts; the game asks the page to write it out whenever a file in it changed (at the
// stores' own commits), once things are quiet for a moment and never later than a second, and
// at once when the tab is hidden or closed.
class WebPage {
public:
    struct Hooks {
        std::function<std::string()> status;  // a JSON object for ph_status
        std::function<void()> back;           // the browser's back button
        std::function<void()> flush;          // commit what the stores hold in memory
        std::function<std::string()> notifications;
        std::function<int()> storedEvents;  // analytics events in the store
    };
    static void connect(Hooks hooks, std::filesystem::path saveDir);
    // Once a frame, with the run's real time.
    static void afterFrame(double realTime);
    // Flushes the stores and writes the save folder out now.
    static void persistNow();
    // The run is over (the player quit): saved, and the page says so.
    static void ended();
    static const Hooks& hooks();
    // "saving" while a change waits or a write is under way, else "saved".
    static std::string storageState();
    // The page's viewport in CSS pixels: width, height.
    static std::pair<int, int> viewport();
};
