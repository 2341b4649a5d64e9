#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameBinary.h"
#include "engine/data/PreferenceStore.h"
#include "support/TempDirectory.h"

// A player with `coins` whose saved level is `level` starts the game, answers the consent
// form, taps Play and, a second after the level's overlay has lifted, plays `then`.
inline GameRun playFromTheSplash(const TempDirectory& dir, int coins, int level,
                                 const std::string& then) {
    {
        engine::PreferenceStore prefs(dir.path() / "prefs.sqlite");
        prefs.setInt("Coins", coins);
        prefs.setInt("Level", level);
    }
    const std::filesystem::path script = dir.path() / "from-the-splash.txt";
    std::ofstream(script) << "wait-consent-form consent 10\nconsent-accept\n"
                          << "wait-active MainMenuHandler 30\nwait-real 2\n"
                          << "tap Canvas/BottomBar/PlayButton\nwait-state GAMEPLAY 10\n"
                          << "wait-active LevelCanvas/Overlay 10\nwait-inactive LevelCanvas/Overlay 5\n"
                          << "wait 1\n"
                          << then;
    return runGame("--headless --quiet --data-dir " + dir.path().string() + " --script " +
                   script.string());
}
