#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../app/GameBinary.h"
#include "support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

const fs::path kScripts = fs::path(PH_TEST_FIXTURES) / "scripts" / "trust";

struct Case {
    const char* name;
    const char* script;
    const char* args;
    // A first start outside the EEA has put the consent step on record, so the back key
    // works in the menus as well.
    bool consentOnRecord = false;
};

// What a player trusts the game with, each played as a player would on a fresh data
// directory: the pause, the back key, Play after coming home, nothing acting under a cover.
class PlayerTrust : public ::testing::TestWithParam<Case> {};

TEST_P(PlayerTrust, ScriptPlaysThrough) {
    const Case& c = GetParam();
    TempDirectory dir;
    if (c.consentOnRecord) {
        GameRun first = runGame("--headless --quiet --consent-region other --seconds 6 --data-dir " +
                                dir.path().string());
        ASSERT_EQ(first.status, 0) << first.out;
    }
    GameRun r = runGame(std::string("--headless --quiet ") + c.args + " --data-dir " +
                        dir.path().string() + " --script " + (kScripts / c.script).string());
    EXPECT_EQ(r.status, 0) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, PlayerTrust,
    ::testing::Values(
        // The level stands still behind the pause, Resume lets it play out, back on its result
        // leads home; the back key pauses a level before any consent step is on record too.
        Case{"PauseHoldsTheLevel", "pause-holds-the-level.txt", "--scene Scenes/MainGame --level 16",
             true},
        Case{"BackPausesBeforeTheConsentStep", "pause-holds-the-level.txt",
             "--scene Scenes/MainGame --level 16"},
        Case{"BackRefusedWhileThePrankLands", "back-while-the-prank-lands.txt",
             "--scene Scenes/MainGame --level 1", true},
        Case{"PlayAfterEveryWayHome", "play-after-home.txt", "--offline --consent-region other"},
        Case{"AdvertCoversTheLevel", "advert-covers-the-level.txt", "--consent-region other"},
        Case{"BannerKeepsTheOlderHouse", "banner-keeps-the-house.txt",
             "--scene Scenes/MainGame --level 21"}),
    [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

}  // namespace
