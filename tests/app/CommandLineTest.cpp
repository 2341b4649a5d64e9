/*
 * Runs the game with whole command lines through run() and checks the exit status and the text it
 * prints, and in some tests the files it leaves behind. Tests that need a data directory make
 * their own temporary one, so no state passes from one test to another. Within a test, several
 * runs may share a directory on purpose, as when the events command reads what an earlier run
 * recorded. Scripts and broken inputs come from the fixtures folder or are written by the test
 * just before the run.
 */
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
#include "game/menus/SettingsPopup.h"

namespace fs = std::filesystem;

namespace {

using Result = GameRun;

// The arguments travel as one string: paths are joined in without quotes, and an empty argument is
// written as ''.
Result run(const std::string& args) {
    return runGame(args);
}

const fs::path kFixtures = PH_TEST_FIXTURES;

// Each message has the form file:pointer: text, where the pointer leads to the faulty value inside
// the JSON. Three messages from different children plus a total of 4 show that validation goes on
// after its first error.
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

// The limits are wrong in both orders of wording: a maximum of -1 against a minimum of 2, and a
// MaxPos of 1 against a MinPos of 3. The total of 3 matches the three messages, so a fixture edit
// that adds a mistake must change the count too.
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
    // The leading space matters: without it, "10 errors" would match as well.
    EXPECT_NE(r.out.find(" 0 errors"), std::string::npos) << r.out;
}

TEST(CommandLine, SchemaListsEngineAndGameTypes) {
    Result r = run("schema");
    EXPECT_EQ(r.status, 0);
    // Searched with its quotes, so a longer type name that merely contains this one does not
    // count.
    EXPECT_NE(r.out.find("\"GameStateManager\""), std::string::npos);
}

// Covers both outcomes of a script: status 0 with all steps counted, and status 2 with the file
// and line of the failed step.
TEST(CommandLine, HeadlessScriptPassesAndFailsWithTheLineNamed) {
    TempDirectory dir;
    fs::path good = dir.path() / "good.txt";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the game reads it.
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
    // The comment line is not a step, so the 18 lines written above count as 17. Adding or
    // removing a step means changing this number.
    EXPECT_NE(ok.out.find("script: 17 of 17 steps done"), std::string::npos) << ok.out;
    // The second back opened GAME_QUIT on top of the menu and the third closed it again, so the
    // run must end with the menu alone.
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
    // Reads the event store that the run above left in the same data directory.
    Result events = run("events --data-dir " + dir.path().string());
    EXPECT_EQ(events.status, 0) << events.out;
    EXPECT_NE(events.out.find("Facebook:Initialized"), std::string::npos) << events.out;

    // Offline, the server never answers and the defaults stay.
    fs::path offline = dir.path() / "offline.txt";
    // The remote configuration is still passed through `common`, so --offline is what keeps the
    // default of 3. The wait gives an answer time to arrive if one were coming.
    std::ofstream(offline) << "wait-real 3\nassert-utilities WaitBeforeLevelStart 3\n";
    Result off = run(common + " --offline --script " + offline.string());
    EXPECT_EQ(off.status, 0) << off.out;
}

TEST(CommandLine, EveryAdvertFormatShowsThroughTheManager) {
    TempDirectory dir;
    Result r = run("--headless --quiet --data-dir " + dir.path().string() + " --script " +
                   (kFixtures / "scripts/every-advert.txt").string());
    // ASSERT rather than EXPECT: after a failed run, the missing log lines and events below would
    // only repeat the failure.
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream logFile(dir.path() / "prankhouse.log");
    std::string log(std::istreambuf_iterator<char>(logFile), {});
    // The adverts are checked twice: by the lines their callbacks leave in the log file, then by
    // the events recorded for them.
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
    // These cases ask for any non-zero status and a part of the message. The temporary folder
    // doubles as wrong input: an empty folder to validate, and a folder where a script or a
    // configuration file is expected. The last two numbers are ones a plain conversion to double
    // accepts: nan, and 1e308, which is finite and so needs the upper limit to be refused.
    struct Case {
        std::string args;
        const char* message;
    } cases[] = {
        {"validate " + d, "no data files found"},
        {"schema " + d + "/missing/schema.json", "cannot write"},
        {"--headless --data-dir '' --frames 1", "--data-dir needs a folder"},
        {"--headless --quiet --data-dir " + d + " --script " + d + " --frames 1",
         "cannot read script"},
        {"--headless --quiet --data-dir " + d + " --seconds nan", "must be a"},
        {"--headless --quiet --data-dir " + d + " --seconds 1e308", "up to 1000000"},
        {"--headless --quiet --data-dir " + d + " --remote-config " + d + " --frames 1",
         "not a regular file"},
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
    // Opening a FIFO for reading normally waits until a writer appears, and here none ever does.
    // ASSERT stops the test if a FIFO cannot be made, since the run would then prove nothing.
    for (const char* name : {"consent.json", "notifications.json", "attribution.jsonl"})
        ASSERT_EQ(::mkfifo((d / name).c_str(), 0600), 0) << name;
    // Folders stand in for two files that the game writes to.
    fs::create_directories(d / "prankhouse.log");
    fs::create_directories(d / "app-analytics.jsonl");
    Result r = run("--headless --quiet --data-dir " + d.string() + " --seconds 3");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("ran "), std::string::npos) << r.out;
    // Two FIFOs and one folder are checked for the moved name. For attribution.jsonl and
    // app-analytics.jsonl the test asks just that the run still ends with status 0.
    for (const char* name : {"consent.json", "notifications.json", "prankhouse.log"})
        EXPECT_TRUE(fs::exists(d / (std::string(name) + ".unreadable"))) << name;
}

TEST(CommandLine, MissingSceneIsAClearError) {
    TempDirectory dir;
    Result r = run("--headless --quiet --data-dir " + dir.path().string() +
                   " --scene Scenes/Nowhere --frames 1");
    EXPECT_EQ(r.status, 1);
    // The same file:pointer form as in validation; the bare "/" stands for the document as a
    // whole.
    EXPECT_NE(r.out.find("Scenes/Nowhere.json:/: file not found"), std::string::npos) << r.out;
}

// Each mistake on the command line is named, with exit status 1, before anything runs.
TEST(CommandLine, MistakesAreClearErrorsWithStatusOne) {
    TempDirectory dir;
    // Starts with a space so that it can be appended to any arguments.
    const std::string d = " --data-dir " + dir.path().string();
    // Two ways to be no JSON object: bad.json does not parse at all, while list.json parses but
    // holds an array.
    std::ofstream(dir / "bad.json") << "{ not json";
    std::ofstream(dir / "list.json") << "[1, 2]";
    std::ofstream(dir / "short.txt") << "wait 0.5\n";
    std::ofstream(dir / "typo.txt") << "wait 0.5\nwiat 1\ntap 1 two\n";
    // The times in the messages follow from 60 frames a second: 2 frames end at 0.03 s, long
    // before a screenshot at 10 s, and a script that waits 0.5 s ends at 0.50 s, before one at 2
    // s. The frame count of 23 digits is more than a 64-bit integer holds. The last two cases
    // leave out `d` because their data directory is itself the mistake.
    struct Case {
        std::string args;
        const char* message;
    } cases[] = {
        {"--headless --frames -3" + d, "--frames: must be a whole number from 0 to 60000000, not '-3'"},
        {"--headless --frames 12345678901234567890123" + d, "--frames: must be a whole number"},
        {"--headless --random-inputs 5 --seed -1" + d, "--seed: must be a whole number"},
        // An empty name would mean the default file, or no file at all.
        {"--headless --script ''" + d, "--script: needs a file, not an empty name"},
        {"--headless --remote-config ''" + d, "--remote-config: needs a file, not an empty name"},
        {"--headless --data-root ''" + d, "--data-root: needs a folder, not an empty name"},
        // Random play would ignore the script's steps.
        {"--random-inputs 5 --script " + (dir / "short.txt").string() + d, "excludes"},
        {"--headless --seconds -0.5" + d, "--seconds: must be a number of 0 or more, not '-0.5'"},
        {"--headless --level 2" + d,
         "--level needs the gameplay scene (--scene Scenes/MainGame)"},
        {"--headless --screenshot /nonexistent/shot.png" + d,
         "cannot write the screenshot /nonexistent/shot.png: no folder /nonexistent"},
        {"--headless --frames 2 --screenshot " + (dir / "a.png").string() +
             " --screenshot-at 10" + d,
         "--screenshot-at 10.00 is after the run's end at 0.03 s"},
        {"--headless --quiet --script " + (dir / "short.txt").string() + " --screenshot " +
             (dir / "b.png").string() + " --screenshot-at 2" + d,
         "the run ended at 0.50 s, before --screenshot-at 2.00"},
        {"--headless --remote-config " + (dir / "missing.json").string() + d,
         "cannot read the remote configuration"},
        {"--headless --remote-config " + (dir / "bad.json").string() + d,
         "is not a JSON object of key to text"},
        {"--headless --remote-config " + (dir / "list.json").string() + d,
         "is not a JSON object of key to text"},
        {"--headless --script " + (dir / "typo.txt").string() + d,
         "typo.txt:2: unknown command 'wiat'"},
        {"--headless --script " + (dir / "typo.txt").string() + d,
         "typo.txt:3: expected an object path or X Y screen pixels"},
        {"notifications --data-dir " + (dir / "nowhere").string(),
         "notifications: no data directory at"},
        {"events --data-dir " + (dir / "nowhere").string(), "events: no event store at"},
    };
    for (const Case& c : cases) {
        Result r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
    // A script's mistakes stop it before its first frame.
    Result typo = run("--headless --script " + (dir / "typo.txt").string() + d);
    // A run that plays frames ends with a "ran ..." line, which other tests look for, so its
    // absence shows that no frame was played.
    EXPECT_EQ(typo.out.find("ran "), std::string::npos) << typo.out;
}

// A run that stops before its script's last step did not pass, nor one that played a level
// with nothing in it.
TEST(CommandLine, ARunCutShortOrWithoutItsLevelIsNoPass) {
    TempDirectory dir;
    const std::string d = " --headless --quiet --data-dir " + dir.path().string();
    // The wait needs 2 s of game time. At 60 frames a second, 10 frames are about 0.17 s and a
    // limit of 1 s is short as well, so neither run finishes the first step: 0 of 2, status 4. A
    // limit of 3 s leaves room for both steps.
    std::ofstream(dir / "long.txt") << "wait 2\nprint done\n";
    struct Case {
        std::string args;
        int status;
        const char* message;
    } cases[] = {
        {"--frames 10 --script " + (dir / "long.txt").string(), 4,
         "the run's limit ended its script after 0 of 2 steps"},
        {"--seconds 1 --script " + (dir / "long.txt").string(), 4,
         "script: 0 of 2 steps done (cut short)"},
        {"--seconds 3 --script " + (dir / "long.txt").string(), 0, "script: 2 of 2 steps done"},
    };
    for (const Case& c : cases) {
        Result r = run(c.args + d);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
    // Neither the level's own template nor the first level's loads.
    const fs::path root = dir / "data";
    // The levels are broken in a copy, because the source data is what the game and the other
    // tests use.
    fs::copy(PH_SOURCE_DATA_DIR, root, fs::copy_options::recursive);
    fs::remove(root / "Levels/Level1.json");
    // The two levels fail in different ways: Level1 is missing, while Level2 exists but does not
    // parse.
    std::ofstream(root / "Levels/Level2.json", std::ios::trunc) << "{ not json";
    Result empty = run("--scene Scenes/MainGame --level 2 --seconds 10 --offline --data-root " +
                       root.string() + d);
    EXPECT_EQ(empty.status, 1) << empty.out;
    EXPECT_NE(empty.out.find("prankhouse: No level template could be loaded for level 2"),
              std::string::npos)
        << empty.out;
    // Settings that lead out of the data are refused as the levels are.
    fs::rename(root / "settings.json", dir / "settings.json");
    // The file keeps its valid content and only its place changes, so the link itself must be the
    // reason for the refusal.
    fs::create_symlink(dir / "settings.json", root / "settings.json");
    Result linked = run("--frames 1 --data-root " + root.string() + d);
    EXPECT_EQ(linked.status, 1) << linked.out;
    // The copied levels are still broken, so status 1 alone would not show the cause; the message
    // does.
    EXPECT_NE(linked.out.find("a link that leads outside the data folder"), std::string::npos)
        << linked.out;
}

TEST(CommandLine, HeadlessAloneRunsFiveSecondsAndHelpListsTheExitCodes) {
    TempDirectory dir;
    Result r = run("--headless --quiet --data-dir " + dir.path().string());
    EXPECT_EQ(r.status, 0) << r.out;
    // With no --frames, --seconds or --script, the run stops by itself: 300 frames at 60 a second
    // are 5 s.
    EXPECT_NE(r.out.find("ran 300 frames (5.00 s of game time)"), std::string::npos) << r.out;
    Result help = run("--help");
    EXPECT_EQ(help.status, 0);
    // Short pieces of the help text, one for each status from 0 to 4, so the wording after them
    // can change without touching this test.
    for (const char* code :
         {"Exit status: 0 ", "; 1 ", "2 a script step failed", "3 a headless", "4 --frames or"})
        EXPECT_NE(help.out.find(code), std::string::npos) << code << "\n" << help.out;
}

// One version: the build's, which the shipped settings and the settings popup show too.
TEST(CommandLine, VersionIsTheBuildsAndTheSettingsAndPopupAgree) {
    Result r = run("--version");
    EXPECT_EQ(r.status, 0);
    // Compares the whole output, so an extra line printed before or after the version fails too.
    EXPECT_EQ(r.out, std::string("prankhouse ") + PH_VERSION + "\n");
    // Two folders up from the fixtures lies the data the game ships with. If the file or its
    // version key is missing, parse() or at() throws and the test fails.
    std::ifstream in(kFixtures / ".." / ".." / "data" / "settings.json");
    EXPECT_EQ(nlohmann::json::parse(in).at("version").get<std::string>(), PH_VERSION);
    // Reads the constant compiled in from the popup's header; no popup is opened. A new version
    // number therefore has to be changed in the build, the settings and that constant together.
    EXPECT_EQ(std::string(SettingsPopup::kBuildVersionText),
              std::string("Build version: ") + PH_VERSION);
}

// The terminal shows warnings and errors; --verbose the whole log, which the file always has.
TEST(CommandLine, TheTerminalIsQuietUnlessVerbose) {
    TempDirectory dir;
    // Leaves out --quiet, which most other runs here pass, because the terminal's default output
    // is what is being tested. Two frames are enough, as the line searched for is logged by then.
    const std::string args = "--headless --frames 2 --data-dir " + dir.path().string();
    Result normal = run(args);
    EXPECT_EQ(normal.status, 0);
    EXPECT_EQ(normal.out.find("GA:Init called"), std::string::npos) << normal.out;
    Result verbose = run(args + " --verbose");
    EXPECT_NE(verbose.out.find("GA:Init called"), std::string::npos) << verbose.out;
    std::ifstream logFile(dir.path() / "prankhouse.log");
    std::string log(std::istreambuf_iterator<char>(logFile), {});
    EXPECT_NE(log.find("GA:Init called"), std::string::npos) << log;
}

}  // namespace
