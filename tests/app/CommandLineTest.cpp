#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempDirectory.h"
#include "GameBinary.h"

namespace fs = std::filesystem;

namespace {

using Result = GameRun;

Result run(const std::string& args) {
    return runGame(args);
}

const fs::path kFixtures = PH_TEST_FIXTURES;

TEST(CommandLine, ValidateReportsFileAndPointerOnBrokenData) {
    Result r = run("validate " + (kFixtures / "broken-data").string());
    EXPECT_EQ(r.status, 1);
    for (const char* want :
         {"Levels/Broken.json:/children/0/position/1: expected a number",
          "Levels/Broken.json:/children/1/components/0/type: unknown component type "
          "'GameStateManagr'",
          "Levels/Broken.json:/children/2/template: template 'Prefabs/Door' could not be loaded",
          "4 errors"})
        EXPECT_NE(r.out.find(want), std::string::npos) << want << "\n" << r.out;
}

TEST(CommandLine, ValidateRejectsInvertedSliderLimitsAndAnEmptyPath) {
    Result r = run("validate " + (kFixtures / "broken-sliders").string());
    EXPECT_EQ(r.status, 1);
    for (const char* want :
         {"Levels/Sliders.json:/children/1/components/0/ydistanceMax: ydistanceMax (-1) must be "
          "above ydistanceMin (2)",
          "Levels/Sliders.json:/children/2/components/0/MaxPos: MaxPos (1) is below MinPos (3)",
          "Levels/Sliders.json:/children/4/components/0/path: a path needs at least one target",
          "3 errors"})
        EXPECT_NE(r.out.find(want), std::string::npos) << want << "\n" << r.out;
}

TEST(CommandLine, ValidateAcceptsTheGamesData) {
    Result r = run("validate");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(" 0 errors"), std::string::npos) << r.out;
}

TEST(CommandLine, SchemaListsEngineAndGameTypes) {
    Result r = run("schema");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\"GameStateManager\""), std::string::npos);
}

TEST(CommandLine, HeadlessScriptPassesAndFailsWithTheLineNamed) {
    TempDirectory dir;
    fs::path good = dir.path() / "good.txt";
    std::ofstream(good)
        << "# back is off until consent is on record, then at the bottom asks to quit\n"
           "wait-consent-form consent 10\n"
           "assert-state MAINMENU\n"
           "back\n"
           "wait-frames 1\n"
           "assert-stack MAINMENU\n"
           "consent-accept\n"
           "wait-frames 2\n"
           "back\n"
           "wait-frames 1\n"
           "assert-stack MAINMENU,GAME_QUIT\n"
           "back\n"
           "wait-frames 1\n"
           "assert-stack MAINMENU\n"
           "wait 0.5\n"
           "assert-utilities WaitBeforeLevelStart 3\n"
           "assert-utilities LevelNoVarient \"1,2,3,23,4,5,6,7,8,\"\n"
           "assert-active GameStateManager true\n";
    Result ok = run("--headless --quiet --data-dir " + (dir.path() / "d").string() + " --script " +
                    good.string());
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_NE(ok.out.find("script: 17 of 17 steps done"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("state stack: [MAINMENU]"), std::string::npos) << ok.out;

    fs::path bad = dir.path() / "bad.txt";
    std::ofstream(bad) << "wait-frames 1\nassert-state GAMEPLAY\n";
    Result fail = run("--headless --quiet --data-dir " + (dir.path() / "d").string() +
                      " --script " + bad.string());
    EXPECT_EQ(fail.status, 2);
    EXPECT_NE(fail.out.find("bad.txt:2: assert-state: expected GAMEPLAY, found MAINMENU"),
              std::string::npos)
        << fail.out;
}

TEST(CommandLine, RemoteConfigurationIsAppliedAndEventsAreSummarised) {
    TempDirectory dir;
    std::string common = "--headless --quiet --data-dir " + dir.path().string() +
                         " --remote-config " + (kFixtures / "remote/remote-config.json").string();
    Result r = run(common + " --script " + (kFixtures / "remote/applied.txt").string());
    EXPECT_EQ(r.status, 0) << r.out;
    Result events = run("events --data-dir " + dir.path().string());
    EXPECT_EQ(events.status, 0) << events.out;
    EXPECT_NE(events.out.find("Facebook:Initialized"), std::string::npos) << events.out;

    // Offline, the server never answers and the defaults stay.
    fs::path offline = dir.path() / "offline.txt";
    std::ofstream(offline) << "wait-real 3\nassert-utilities WaitBeforeLevelStart 3\n";
    Result off = run(common + " --offline --script " + offline.string());
    EXPECT_EQ(off.status, 0) << off.out;
}

TEST(CommandLine, EveryAdvertFormatShowsThroughTheManager) {
    TempDirectory dir;
    Result r = run("--headless --quiet --data-dir " + dir.path().string() + " --script " +
                   (kFixtures / "scripts/every-advert.txt").string());
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream logFile(dir.path() / "prankhouse.log");
    std::string log(std::istreambuf_iterator<char>(logFile), {});
    for (const char* line : {"GT >> Admob:init", "GT >> Admob:iad:Displayed",
                             "GT >> give reward to user after watching rAd",
                             "script: reward handed back", "GT >> Admob:banner:Loaded",
                             "GT >> Admob:appOpen:Opened", "GT >> Admob:appOpenAd:OnPaidEvent"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    Result events = run("events --data-dir " + dir.path().string());
    for (const char* id :
         {"Show:Interstitial:InterstitialPlacement", "RewardReceived:RewardedVideo",
          "Show:Banner:BannerPlacement", "Show:OfferWall:AppOpenPlacement"})
        EXPECT_NE(events.out.find(id), std::string::npos) << id << "\n" << events.out;
}

// Mistakes on the command line are errors with a message, never a silent success.
TEST(CommandLine, BadArgumentsAreClearErrors) {
    TempDirectory dir;
    const std::string d = dir.path().string();
    struct Case {
        std::string args;
        const char* message;
    } cases[] = {
        {"validate " + d, "no data files found"},
        {"schema " + d + "/missing/schema.json", "cannot write"},
        {"--headless --data-dir '' --frames 1", "--data-dir needs a folder"},
        {"--headless --quiet --data-dir " + d + " --script " + d + " --frames 1",
         "cannot read script"},
        {"--headless --quiet --data-dir " + d + " --seconds nan", "not a number of seconds"},
        {"--headless --quiet --data-dir " + d + " --seconds 1e308", "not a number of seconds"},
    };
    for (const Case& c : cases) {
        Result r = run(c.args);
        EXPECT_NE(r.status, 0) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
}

// FIFOs and folders where the data directory's files belong would block the first frame.
TEST(CommandLine, FifosAndFoldersInTheDataDirectoryAreMovedAside) {
    TempDirectory dir;
    const fs::path d = dir.path();
    for (const char* name : {"consent.json", "notifications.json", "attribution.jsonl"})
        ASSERT_EQ(::mkfifo((d / name).c_str(), 0600), 0) << name;
    fs::create_directories(d / "prankhouse.log");
    fs::create_directories(d / "app-analytics.jsonl");
    fs::create_directories(d / "remote");
    Result r = run("--headless --quiet --data-dir " + d.string() + " --remote-config " +
                   (d / "remote").string() + " --seconds 3");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("ran "), std::string::npos) << r.out;
    for (const char* name : {"consent.json", "notifications.json", "prankhouse.log"})
        EXPECT_TRUE(fs::exists(d / (std::string(name) + ".unreadable"))) << name;
}

TEST(CommandLine, MissingSceneIsAClearError) {
    TempDirectory dir;
    Result r = run("--headless --quiet --data-dir " + dir.path().string() +
                   " --scene Scenes/Nowhere --frames 1");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Scenes/Nowhere.json:/: file not found"), std::string::npos) << r.out;
}

}  // namespace
