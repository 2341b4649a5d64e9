/*
 * Turns the command line into the process's exit status. The options are registered on one Parsed
 * object, whose fields CLI11 fills while parsing; run then moves the path texts into the game
 * options, and dispatch either runs the subcommand named or checks the play options and starts a
 * played run. CLI11 keeps references to those fields, so the object must stay where it is from
 * registration to the end of parsing. Defaults set before parsing hold unless an option replaces
 * them.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/AdScriptCommands.h"
#include "app/ConsentScriptCommands.h"
#include "app/StoreScriptCommands.h"
#include "app/DataValidator.h"
#include "app/HeadlessDriver.h"
#include "app/LevelExplorer.h"
#include "app/LevelReport.h"
#include "app/HouseScriptCommands.h"
#include "app/OptionChecks.h"
#include "app/PlaySession.h"
#include "app/PointerScriptCommands.h"
#include "app/ScriptRunner.h"
#include "app/WholeGameScript.h"
#include "engine/core/Registry.h"
#include "engine/device/Application.h"
#include "engine/util/Log.h"
#include "engine/util/NumberText.h"
#include "engine/util/RegularFile.h"
#include "services/AnalyticsEventStore.h"
#include "services/AnalyticsSummary.h"
#include "services/SimulatedNotificationsListing.h"

namespace fs = std::filesystem;

namespace {

// A number of at least `least` (CLI11's own range check prints the whole double range).
CLI::Validator atLeast(double least) {
    // CLI11 takes an empty result as approval and any other text as the error to show.
    return CLI::Validator(
        [least](std::string& text) -> std::string {
            auto parsed = engine::NumberText::parseDouble(text);
            // The 0 only gives v a value when parsing failed; the first test below still refuses
            // the text, even where 0 would be allowed.
            const double v = parsed.value_or(0);
            // NaN needs the isfinite test, as NaN < least is false and would let it through.
            if (!parsed || !std::isfinite(v) || v < least) {
                char limit[32];
                // %g prints a limit of 1 as "1" and not "1.000000".
                std::snprintf(limit, sizeof limit, "%g", least);
                return "must be a number of " + std::string(limit) + " or more, not '" + text + "'";
            }
            return "";
        },
        "NUMBER", "at least");
}

// A run's length and a screenshot's moment: finite, and at most about eleven days.
CLI::Validator duration() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            double v = std::strtod(text.c_str(), &end);
            // strtod stops at the first character it cannot use, so "3s" leaves end on the "s" and
            // is refused. An empty text leaves end on the terminator, as a full parse does, and
            // needs its own test.
            if (text.empty() || *end != '\0' || v < 0)
                return "must be a number of 0 or more, not '" + text + "'";
            // NaN passes the v < 0 test above and is caught here.
            if (!std::isfinite(v) || v > 1e6)
                return "must be a finite number of seconds up to 1000000, not '" + text + "'";
            return {};
        },
        "SECONDS");
}

// What cannot work on this command line, found before anything starts; empty when all can.
std::string playOptionsError(const PlayOptions& p, const GameOptions& game) {
    // Tests the scene's final value, so it holds for a scene named on the command line and for the
    // default alike.
    if (p.level && p.scene != FirstScene::kGameplay)
        return "--level needs the gameplay scene (--scene " + std::string(FirstScene::kGameplay) +
               ")";
    if (!p.screenshot.empty()) {
        // Made absolute first because a bare "shot.png" has an empty parent path, which is no
        // directory.
        fs::path dir = fs::absolute(p.screenshot).parent_path();
        std::error_code ec;
        // With the error code a path that cannot be examined does not throw; it counts as a
        // missing folder.
        if (!fs::is_directory(dir, ec))
            return "cannot write the screenshot " + p.screenshot + ": no folder " + dir.string();
        std::optional<double> end = p.seconds;
        // A frame count takes precedence over --seconds. At a 1/60 s step, 180 frames end the run
        // at 3 s, so a screenshot at 3 s is allowed and one at 3.5 s is not. With neither option
        // there is no end to compare with.
        if (p.frames) end = static_cast<double>(*p.frames) * HeadlessDriver::kStep;
        // The small margin keeps rounding in frames times step from refusing a screenshot asked
        // for at the very end.
        if (end && p.screenshotAt > *end + 1e-9) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "--screenshot-at %.2f is after the run's end at %.2f s", p.screenshotAt,
                          *end);
            return text;
        }
    }
    if (!game.remoteConfig.empty()) {
        // Only a regular file: a folder would throw, a FIFO block.
        std::string why;
        auto text = engine::RegularFile::read(game.remoteConfig, 4u << 20, why);
        if (!text) return "cannot read the remote configuration " + why;
        // The false turns off exceptions: broken text gives a discarded value, which is no object,
        // so it gets the same message as a JSON array or number.
        auto json = nlohmann::json::parse(*text, nullptr, false);
        if (!json.is_object())
            return "the remote configuration " + game.remoteConfig.string() +
                   " is not a JSON object of key to text";
    }
    return "";
}

// The command line as parsed: the options' values and which subcommand, if any, was named.
struct Parsed {
    // The options below are bound to this object's own members, so copying or moving it after
    // registration would leave them writing to the old place.
    CLI::App app{"Prank House: pull the pins, land the prank."};
    GameOptions game;
    PlayOptions play;
    // Paths as typed; run converts them into the game options once parsing is done.
    std::string dataRoot, dataDir, remoteConfig;
    // Kept so that run can tell an empty --data-dir from one that was not given.
    CLI::Option* dataDirOption = nullptr;
    // Owned by app and null until the subcommands are added. Dereferenced as a condition, each
    // tells whether it was named on the command line.
    CLI::App *validate = nullptr, *schema = nullptr, *events = nullptr, *notifications = nullptr,
             *wholeGame = nullptr, *scriptVerbs = nullptr, *explore = nullptr;
    std::string validateDir, schemaFile, eventsFile;
    LevelExplorer::Options exploreOptions;
    bool exploreAll = false;
    std::string exploreReport;
};

void addPlayOptions(Parsed& c) {
    CLI::App& app = c.app;
    app.add_option("--data-root", c.dataRoot, "the game's data folder")
        ->check(OptionChecks::notEmpty("a folder"));
    // Has no emptiness check here; run makes it after parsing, with a message of its own.
    c.dataDirOption =
        app.add_option("--data-dir", c.dataDir, "where saves, logs and service records live");
    app.add_flag("--headless", c.play.headless, "run without a window at a fixed 1/60 s step");
    // The help shows the value the field holds at this moment, so the default has to be in place
    // before this line.
    app.add_option("--scene", c.play.scene, "the first scene")->capture_default_str();
    app.add_option("--level", c.play.level, "the level to play (1 to 29)")
        ->check(CLI::Range(1, 29));
    app.add_option("--frames", c.play.frames, "stop after this many frames")
        ->check(OptionChecks::wholeNumber(OptionChecks::kMostFrames));
    app.add_option("--seconds", c.play.seconds, "stop after this many seconds")->check(duration());
    auto* scriptOption =
        app.add_option("--script", c.play.script, "a script of actions, waits and assertions")
            ->check(OptionChecks::notEmpty("a file"));
    app.add_option("--remote-config", c.remoteConfig, "a JSON file that stands for the server")
        ->check(OptionChecks::notEmpty("a file"));
    app.add_flag("--offline", c.game.offline, "no network");
    // Stored with the play options; run copies it to the game options too.
    app.add_flag("--quiet", c.play.quiet, "keep the debug log off the terminal");
    app.add_flag("--verbose", c.game.verbose,
                 "the whole debug log on the terminal (default: warnings and errors)");
    app.add_flag("--tall", c.play.tall, "a taller phone screen (1080 x 2340)");
    app.add_option("--screenshot", c.play.screenshot, "write a PNG of the screen");
    app.add_option("--frame-times", c.play.frameTimes,
                   "with a window, write each frame's work in ms to this file, one a line");
    app.add_option("--screenshot-at", c.play.screenshotAt, "when, in seconds (default 3)")
        ->check(duration());
    // Random play has no place for a script's steps: together they are a mistake.
    app.add_option("--random-inputs", c.play.randomPlay.inputs,
                   "play this many random inputs headless, checking the game after each frame")
        ->check(CLI::Range(std::uint64_t{0}, std::uint64_t{100'000'000}))
        ->excludes(scriptOption);
    app.add_option("--seed", c.play.randomPlay.seed, "the random inputs' seed")
        ->check(OptionChecks::wholeNumber(UINT64_MAX));
}

void addServiceOptions(Parsed& c, const char* version) {
    CLI::App& app = c.app;
    app.set_version_flag("--version", std::string("prankhouse ") + version,
                         "print the version and exit");
    // These statuses are a promise to calling scripts: a changed return value in the functions
    // below must be matched here.
    app.footer(
        "Exit status: 0 the run ended as planned (explore: every run sound); 1 a mistake on the\n"
        "command line, in the data or in a script, or a file that cannot be read or written;\n"
        "2 a script step failed (explore: some run reported); 3 a headless run with a script hit\n"
        "its safety limit; 4 --frames or --seconds ended the run before its script's last step.");
    app.add_flag("--ads-worker-thread", c.game.adsOnWorkerThread,
                 "deliver advert callbacks from a service thread");
    app.add_option("--consent-region", c.game.consentRegion, "EEA or other");
    app.add_option("--notification-permission", c.game.notificationPermission,
                   "granted, grantedOnRequest or refused");
}

void addSubcommands(Parsed& c) {
    CLI::App& app = c.app;
    // The positional arguments of these subcommands are optional. One left out stays an empty
    // text, which the function that handles the subcommand reads as its default.
    c.validate = app.add_subcommand("validate", "check every data file");
    c.validate->add_option("dir", c.validateDir, "data folder (default: the game's)");
    c.schema = app.add_subcommand("schema", "print the JSON Schema of every component type");
    c.schema->add_option("file", c.schemaFile, "write it here instead");
    c.events = app.add_subcommand("events", "summarise the stored analytics events");
    c.events->add_option("file", c.eventsFile, "event store (default: the data directory's)");
    c.notifications = app.add_subcommand("notifications", "list the reminders waiting to fire");
    c.wholeGame = app.add_subcommand(
        "whole-game-script", "print the script that plays every level from a fresh install");
    c.scriptVerbs = app.add_subcommand("script-verbs", "list the verbs a --script may use");
}

void addExplore(Parsed& c) {
    c.explore = c.app.add_subcommand(
        "explore", "play every order of a level's moves and report runs without an outcome");
    LevelExplorer::Options& o = c.exploreOptions;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one job. Set
    // before parsing, so --jobs replaces it.
    o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    c.explore
        ->add_option("--template", o.templateNumber,
                     "a level template number instead of --level: the first level sent to it")
        ->check(atLeast(1));
    c.explore->add_option("--gaps", o.gaps, "seconds between moves (default 0 0.1 0.5 2)")
        ->check(atLeast(0));
    c.explore
        ->add_option("--settle", o.settleSeconds,
                     "seconds after the last move for a win or a loss (default 20)")
        ->check(atLeast(0));
    c.explore->add_option("--jobs,-j", o.jobs, "runs at once (default: the cores)")
        ->check(atLeast(1));
    c.explore->add_flag("--list", o.listRuns, "print every run, not only reported ones");
    c.explore->add_flag("--all", c.exploreAll, "every level template, one after another");
    c.explore->add_option("--report", c.exploreReport,
                          "with --all: write a page of every level's figure, start and curve");
}

int writeSchema(const std::string& file) {
    auto text = engine::Registry::instance().exportSchema().dump(2);
    if (file.empty()) {
        std::cout << text << "\n";
        // A stream that has failed, on a closed pipe for instance, turns into exit status 1.
        return std::cout ? 0 : 1;
    }
    std::ofstream out(file);
    out << text << "\n";
    // Closing flushes the buffer, so a disk that fills up on the last bytes sets the stream's
    // error before it is tested. A failed open leaves the stream failed as well, so one test
    // covers both.
    out.close();
    if (!out) {
        std::fprintf(stderr, "prankhouse: cannot write %s\n", file.c_str());
        return 1;
    }
    return 0;
}

int printEvents(const Parsed& c) {
    fs::path file = c.eventsFile;
    if (file.empty()) {
        // Needed only for the default store, and before fileIn, which is given the directory set
        // here. A file named by the user leaves the data directory alone.
        engine::Application::setDataDirectory(c.game.dataDir);
        file = engine::AnalyticsEventStore::fileIn(engine::Application::dataDirectory());
    }
    return engine::printEventsSummary(file, std::cout);
}

int printNotifications(const Parsed& c) {
    engine::Application::setDataDirectory(c.game.dataDir);
    std::error_code ec;
    // A missing or unreadable folder ends in status 1 before any listing starts.
    if (!fs::is_directory(engine::Application::dataDirectory(), ec)) {
        engine::Log::error("notifications: no data directory at " +
                           engine::Application::dataDirectory().string());
        return 1;
    }
    return engine::printPendingNotifications(engine::Application::dataDirectory(), std::cout);
}

int printWholeGameScript(const Parsed& c) {
    std::string error;
    if (!WholeGameScript::write(c.game.dataRoot, std::cout, error)) {
        // The script itself goes to standard output, so the error goes to stderr and stays out of
        // a redirected script.
        std::fprintf(stderr, "prankhouse: %s\n", error.c_str());
        return 1;
    }
    return std::cout ? 0 : 1;
}

int printScriptVerbs() {
    std::string error;
    // An empty script gives a runner that serves only to collect verbs. None of them runs, so null
    // can stand in for the services. A new group of verbs must be added here as well, or the
    // listing leaves it out.
    auto runner = ScriptRunner::fromText("", "verbs", error);
    addPointerScriptCommands(*runner, nullptr);
    addAdScriptCommands(*runner, nullptr);
    addHouseScriptCommands(*runner);
    addConsentScriptCommands(*runner, nullptr);
    addStoreScriptCommands(*runner, nullptr);
    std::cout << runner->verbList();
    return 0;
}

int explore(Parsed& c) {
    // Only exploreAll is given the report file, so --report without --all would otherwise be
    // ignored in silence.
    if (!c.exploreAll && !c.exploreReport.empty()) {
        std::fprintf(stderr, "prankhouse: explore --report needs --all\n");
        return 1;
    }
    // With --all neither number is needed, as every template gets its turn.
    if (!c.exploreAll && !c.play.level && !c.exploreOptions.templateNumber) {
        std::fprintf(stderr, "prankhouse: explore needs --level N or --template N\n");
        return 1;
    }
    // Must come before the copy on the next line, which is what the explorer's runs receive.
    c.game.offline = true;
    c.exploreOptions.game = c.game;
    c.exploreOptions.level = c.play.level;
    if (c.exploreAll) return LevelReport::exploreAll(c.exploreOptions, c.exploreReport, std::cout);
    return LevelExplorer::explore(c.exploreOptions, std::cout);
}

// The subcommand named, or the played run.
int dispatch(Parsed& c) {
    if (*c.validate) {
        // An empty argument means the game's own folder, which already reflects --data-root.
        fs::path dir = c.validateDir.empty() ? c.game.dataRoot : fs::path(c.validateDir);
        // The findings are written to standard output; log lines echoed to the terminal would mix
        // with them.
        engine::Log::setEchoToStderr(false);
        // Any nonzero result becomes 1. Returned as it is, a result of 256 would read as success
        // on POSIX, where only the low eight bits of the status survive.
        return DataValidator::validateRoot(dir, std::cout) == 0 ? 0 : 1;
    }
    if (*c.schema) return writeSchema(c.schemaFile);
    if (*c.events) return printEvents(c);
    if (*c.notifications) return printNotifications(c);
    if (*c.wholeGame) return printWholeGameScript(c);
    if (*c.scriptVerbs) return printScriptVerbs();
    if (*c.explore) return explore(c);
    // Checked for a played run only, so "explore --level 3" is not refused for lacking the
    // gameplay scene.
    if (std::string error = playOptionsError(c.play, c.game); !error.empty()) {
        std::fprintf(stderr, "prankhouse: %s\n", error.c_str());
        return 1;
    }
    return PlaySession::play(c.game, c.play);
}

}  // namespace

int CommandLine::run(int argc, char** argv, const fs::path& dataRoot, const char* version) {
    Parsed c;
    // At most one subcommand; none at all means a played run.
    c.app.require_subcommand(0, 1);
    // Lets the main options follow a subcommand, as in "explore --level 3". Subcommands inherit
    // this setting when they are created, so it must come before they are added.
    c.app.fallthrough();
    // The fallback folder, in place before parsing so that --data-root can replace it.
    c.dataRoot = dataRoot.string();
    addPlayOptions(c);
    addServiceOptions(c, version);
    addSubcommands(c);
    addExplore(c);
    try {
        c.app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version are successes; every other mistake is exit status 1.
        return c.app.exit(e) == 0 ? 0 : 1;
    }
    // The count tells --data-dir "" from no option at all; the text is empty in both cases.
    if (c.dataDirOption->count() > 0 && c.dataDir.empty()) {
        // Empty would mean the default folder: say so rather than use the player's saves.
        std::fprintf(stderr, "prankhouse: --data-dir needs a folder\n");
        return 1;
    }
    // Resolved against the current directory now, so a later change of directory does not move it.
    // The data directory below is passed on as typed, because its empty text must stay empty to
    // mean the default.
    c.game.dataRoot = fs::absolute(c.dataRoot);
    c.game.dataDir = c.dataDir;
    c.game.remoteConfig = c.remoteConfig;
    c.game.quiet = c.play.quiet;
    return dispatch(c);
}
