#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "../app/GameBinary.h"
#include "game/core/Utilities.h"
#include "services/AnalyticsEventStore.h"
#include "support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

// A fresh install played to the end: consent, the menu, level selection showing level 1 current
// and the rest locked, every level won by its solution with Continue after it (saved level,
// coins and completion records checked after each), round to level 1, and level selection
// showing every level completed, then a style bought with the run's coins and worn in the next
// level. The script is built from the data as it stands.
TEST(WholeGameScenario, AFreshInstallPlaysEveryLevelRoundToTheFirst) {
    TempDirectory dir;
    const fs::path script = dir.path() / "whole-game.txt", data = dir.path() / "data";
    fs::create_directories(data);
    GameRun made = runGame("whole-game-script > " + script.string());
    ASSERT_EQ(made.status, 0) << made.out;

    GameRun r =
        runGame("--headless --quiet --data-dir " + data.string() + " --script " + script.string());
    EXPECT_EQ(r.status, 0) << r.out;
    static const std::regex done(R"(script: (\d+) of (\d+) steps done\n)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, done) && m[1] == m[2]) << r.out;

    // Each level's start and win, in the player's order, then level 1 started again; nothing
    // the analytics service would drop.
    std::vector<std::string> want, got;
    for (int level = 1; level <= Utilities::TOTAL_LEVELS; ++level)
        for (const char* status : {"Start", "Complete"})
            want.push_back(std::string(status) + ":TugTheCord:Episode1:Mission" +
                           std::to_string(level));
    want.push_back("Start:TugTheCord:Episode1:Mission1");
    // Again from the menu, once the run's coins have bought a style.
    want.push_back("Start:TugTheCord:Episode1:Mission1");
    engine::AnalyticsEventStore store(engine::AnalyticsEventStore::fileIn(data),
                                      engine::AnalyticsEventStore::OpenMode::ExistingOnly);
    // Interstitial shows of the 29 levels, by level: "N" while level N plays (the level
    // controller's, before the result), "after N" once its result popup is open.
    static const std::regex mission(R"(^(Start|Complete):.*Mission(\d+)$)");
    std::vector<std::string> shows;
    std::string phase;
    for (const auto& e : store.readAll()) {
        EXPECT_FALSE(e.flagged()) << e.identifier;
        if (e.kind == "progression") {
            got.push_back(e.identifier);
            std::smatch p;
            if (std::regex_match(e.identifier, p, mission))
                phase = (p[1] == "Start" ? "" : "after ") + p[2].str();
        } else if (got.size() < 2u * Utilities::TOTAL_LEVELS + 1 &&
                   (e.identifier == "Admob:iAd:ShowCall" || e.identifier == "Admob:iAdSec:ShowCall")) {
            shows.push_back(phase);
        }
    }
    EXPECT_EQ(got, want);

    // Remote defaults: "AdBeforeComp" 1 keeps the popups' exits quiet, so only the newer
    // family's levels show one, before their result, once 30 s of play ("AdTimer") have
    // passed since the last. The older family (15-22, 24, 25, 29) shows none, but its play
    // counts: the timer runs from every level's start, hence level 23 and 26. A solution
    // whose length changes can move these.
    EXPECT_EQ(shows, (std::vector<std::string>{"4", "8", "12", "23", "26"}));
}

}  // namespace
