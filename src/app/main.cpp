#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <iostream>
#include <thread>

#include "app/AdScriptCommands.h"
#include "app/ConsentFormInput.h"
#include "app/ConsentScriptCommands.h"
#include "app/DataValidator.h"
#include "app/FirstScene.h"
#include "app/GameServices.h"
#include "app/HouseScriptCommands.h"
#include "app/GameSystems.h"
#include "app/HeadlessDriver.h"
#include "app/LevelExplorer.h"
#include "app/LevelReport.h"
#include "app/PageAddress.h"
#include "app/PointerScriptCommands.h"
#include "app/RandomPlay.h"
#include "app/ScriptRunner.h"
#include "app/WholeGameScript.h"
#include "app/WindowDriver.h"
#include "app/WindowModule.h"
#include "game/core/GameStateManager.h"
#include "game/core/Utilities.h"
#include "engine/device/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/util/Log.h"
#include "engine/util/NumberText.h"
#include "engine/util/RegularFile.h"
#include "engine/core/Registry.h"
#include "engine/device/Screen.h"
#include "render/AdOverlay.h"
#include "render/ConsentFormOverlay.h"
#include "services/AnalyticsEventStore.h"
#include "services/AnalyticsSummary.h"
#include "services/SimulatedNotificationsListing.h"

#if defined(__EMSCRIPTEN__)
#include <sstream>

#include "app/web/WebPage.h"
#include "render/Letterbox.h"
#endif

namespace fs = std::filesystem;

namespace {

#if !defined(__EMSCRIPTEN__)
// PRANKHOUSE_DATA, else the data installed beside the binary
// (<prefix>/bin/prankhouse and <prefix>/share/prankhouse/data), else the checkout's.
fs::path defaultDataRoot() {
    if (const char* env = std::getenv("PRANKHOUSE_DATA"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = exe.parent_path().parent_path() / "share" / "prankhouse" / "data";
        if (fs::is_regular_file(installed / "settings.json", ec)) return installed;
    }
    return PH_SOURCE_DATA_DIR;
}
#endif

std::string stackText() {
    auto* m = GameStateManager::Instance;
    if (!m) return "(none)";
    std::string s;
    for (GameState g : m->states) s += (s.empty() ? "" : ", ") + std::string(engine::enumName(g));
    return "[" + s + "]";
}

constexpr double kDefaultHeadlessSeconds = 5.0;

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
    std::optional<int> level;
    RandomPlayOptions randomPlay;  // inputs 0: no random play
};

bool displayAvailable() {
#if defined(__EMSCRIPTEN__)
    return true;  // the page's canvas
#endif
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

int play(GameOptions game, const PlayOptions& p) {
    const bool windowed = !p.headless && p.randomPlay.inputs == 0 && displayAvailable();
    game.headless = !windowed;
    engine::Screen::setSize(1080, p.tall ? 2340 : 1920);
    std::string error;
    auto services = GameServices::start(game, error);
    if (!services) {
        std::fprintf(stderr, "prankhouse: %s\n", error.c_str());
        return 1;
    }
    std::optional<ScriptRunner> script;
    if (!p.script.empty()) {
        script = ScriptRunner::fromFile(p.script, error);
        if (!script) {
            std::fprintf(stderr, "prankhouse: %s\n", error.c_str());
            return 1;
        }
    }
    engine::Engine eng(game.dataRoot);
    GameSystems systems(eng, windowed);
    services->connect(eng);
    services->ads().setApplicationPauseHook(
        [&systems](bool paused) { systems.applicationPause(paused); });
    if (script) {
        // Reads the store again only when a commit has changed it since the last look.
        script->designEventLogged = [&, seen = std::set<std::string>(),
                                     stamp = std::string()](const std::string& id) mutable {
            services->analytics().flush();
            if (seen.contains(id)) return true;
            fs::path file = services->analytics().storeFile();
            std::string now;
            for (fs::path f : {file, fs::path(file.string() + "-wal")}) {
                std::error_code ec;
                auto size = fs::file_size(f, ec);
                auto time = fs::last_write_time(f, ec);
                now += std::to_string(ec ? 0 : size) + "@" +
                       std::to_string(static_cast<long long>(time.time_since_epoch().count())) +
                       ";";
            }
            if (now == stamp) return false;
            stamp = now;
            engine::AnalyticsEventStore store(
                file, engine::AnalyticsEventStore::OpenMode::CreateIfMissing);
            for (auto& e : store.readAll())
                if (e.kind == "design") seen.insert(e.identifier);
            return seen.contains(id);
        };
        script->backKey = [&systems] { systems.input().pushBackKey(); };
        addPointerScriptCommands(*script, &systems.input());
        addAdScriptCommands(*script, &services->ads());
        addHouseScriptCommands(*script);
        addConsentScriptCommands(*script, &services->consent());
        // Every unknown verb and malformed line, before the run starts.
        if (!script->check(error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    std::vector<engine::DataError> errors;
    if (!FirstScene::load(eng, p.scene, p.level, errors)) {
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.toString().c_str());
        std::fprintf(stderr, "prankhouse: the scene %s could not be loaded\n", p.scene.c_str());
        return 1;
    }
    bool shot = false, shotFailed = false;
    auto afterFrame = [&] {
        services->afterFrame(eng.time().realTime());
        if (!p.screenshot.empty() && !shot && eng.time().realTime() >= p.screenshotAt - 1e-9) {
            shot = true;
            std::string why;
            const WindowModule* window = WindowModule::get(why);
            if (!window || !window->screenshot(eng, p.screenshot, engine::Screen::width(),
                                               engine::Screen::height())) {
                std::fprintf(stderr, "prankhouse: could not write %s%s%s\n", p.screenshot.c_str(),
                             why.empty() ? "" : ": ", why.c_str());
                shotFailed = true;
            }
        }
    };
    int rc = 0;
    std::string message;
    // What the simulated adverts put on screen, for the window and for screenshots.
    auto overlay = [&ads = services->ads(), screen = engine::Screen::size()] {
        engine::AdOverlayState s;
        if (auto ad = ads.currentShowing())
            s.fullScreen = {std::string(engine::adFormatName(ad->format)), ad->adapterClassName,
                            ad->lengthSeconds - ad->secondsShown, ad->rewardEarned,
                            ad->watchedToEnd};
        // Banner sizes are in density-independent units across the screen's width.
        for (const auto& b : ads.banners())
            s.banners.push_back({b.visible, b.hasCreative,
                                 b.size.width > 0 ? static_cast<float>(b.size.height) * screen.x /
                                                        static_cast<float>(b.size.width)
                                                  : static_cast<float>(b.size.height)});
        return s;
    };
    engine::AdOverlay::setSource(overlay);
    ConsentFormInput consentForm(services->consent(), services->settings().productName());
    engine::ConsentFormOverlay::setSource([&consentForm] { return consentForm.state(); });
    if (windowed) {
        WindowOptions wo;
        wo.screen = engine::Screen::size();
        if (p.tall) wo.height = 1170;  // half of 2340, keeping the taller shape
        wo.frames = p.frames;
        wo.seconds = p.seconds;
        wo.overlay = overlay;
        wo.overlayClick = [&ads = services->ads(), overlay = wo.overlay,
                           screen = wo.screen](engine::Vec2 at) {
            switch (engine::AdOverlay::hitTest(overlay(), screen, at)) {
                case engine::AdOverlay::Hit::none:
                    return false;
                case engine::AdOverlay::Hit::close:
                    ads.closeCurrent();
                    break;
                case engine::AdOverlay::Hit::banner:
                    ads.clickBanner();
                    break;
                case engine::AdOverlay::Hit::blocked:
                    break;
            }
            return true;
        };
        wo.consentPress = [&consentForm, screen = wo.screen](engine::Vec2 at) {
            return consentForm.press(screen, at);
        };
        wo.afterFirstPresent = [&systems] { systems.openSound(); };
        std::string scriptState = script ? "running" : "none";
        wo.afterFrame = [&] {
            afterFrame();
#if defined(__EMSCRIPTEN__)
            WebPage::afterFrame(eng.time().realTime());
#endif
            if (!script || scriptState != "running") return;
            auto status = script->advance(eng);
            if (status == ScriptRunner::Status::Failed) {
                scriptState = "failed";
                message = script->failure();
#if defined(__EMSCRIPTEN__)
                engine::Log::error(message);  // the page has no end of run to print it at
#endif
                engine::Application::quit();
            } else if (status == ScriptRunner::Status::Done) {
                scriptState = "done";
                // The page plays on after its script, as a player would.
#if !defined(__EMSCRIPTEN__)
                if (!p.frames && !p.seconds) engine::Application::quit();
#endif
            }
        };
#if defined(__EMSCRIPTEN__)
        double frameSeconds = 0, worstFrame = 0;
        std::uint64_t timedFrames = 0;
        wo.frameTimed = [&](double seconds) {
            frameSeconds += seconds;
            worstFrame = std::max(worstFrame, seconds);
            ++timedFrames;
        };
        WebPage::Hooks hooks;
        hooks.status = [&] {
            nlohmann::json j;
            j["frames"] = eng.time().frameCount();
            j["scene"] = eng.sceneName();
            auto* m = GameStateManager::Instance;
            j["state"] = m ? std::string(engine::enumName(m->GetCurrentGameState())) : "";
            j["stack"] = stackText();
            j["script"] = scriptState;
            j["scriptSteps"] = script ? script->stepsDone() : 0;
            j["advertShowing"] = services->ads().currentShowing().has_value();
            j["failure"] = message;
            j["level"] = services->prefs().getInt("Level", 0);
            j["storage"] = WebPage::storageState();
            const auto form = engine::ConsentFormOverlay::current();
            j["consentForm"] = form.has_value();
            // Where the form's buttons are on the page, in CSS pixels, for a test's taps.
            j["consentButtons"] = nlohmann::json::array();
            if (form) {
                const auto page = WebPage::viewport();
                const auto box = engine::Letterbox::fit(page.first, page.second,
                                                        engine::Screen::size());
                for (auto hit : engine::ConsentFormOverlay::buttons(*form)) {
                    auto at = box.toTarget(
                        engine::ConsentFormOverlay::buttonRect(*form, hit, engine::Screen::size())
                            .center());
                    j["consentButtons"].push_back(
                        {{"label", engine::ConsentFormOverlay::label(*form, hit)},
                         {"x", at.x},
                         {"y", at.y}});
                }
            }
            j["frameMs"] = timedFrames ? 1000 * frameSeconds / static_cast<double>(timedFrames) : 0;
            j["worstFrameMs"] = 1000 * worstFrame;
            j["timedFrames"] = timedFrames;
            return j.dump();
        };
        hooks.back = [&systems] { systems.input().pushBackKey(); };
        hooks.flush = [&services] { services->analytics().flush(); };
        hooks.notifications = [&services] {
            std::ostringstream out;
            engine::printPendingNotifications(services->dataDir(), out);
            return out.str();
        };
        hooks.storedEvents = [&services] {
            services->analytics().flush();
            engine::AnalyticsEventStore store(
                services->analytics().storeFile(),
                engine::AnalyticsEventStore::OpenMode::CreateIfMissing);
            return static_cast<int>(store.readAll().size());
        };
        WebPage::connect(std::move(hooks), services->dataDir());
        wo.ended = [] { WebPage::ended(); };
#endif
        std::string why;
        if (const WindowModule* window = WindowModule::get(why)) {
            rc = window->run(eng, wo);
        } else {
            std::fprintf(stderr, "prankhouse: no window: %s\n", why.c_str());
            rc = 1;
        }
        if (!message.empty()) rc = 2;
    } else if (p.randomPlay.inputs > 0) {
        auto report = RandomPlay::run(eng, systems, services->ads(), services->consent(),
                                      afterFrame, p.randomPlay);
        std::string scenes;
        for (const auto& s : report.scenes) scenes += (scenes.empty() ? "" : ", ") + s;
        std::printf("random play: seed %llu, %llu inputs, %llu frames, scenes %s, %zu violations\n",
                    static_cast<unsigned long long>(p.randomPlay.seed),
                    static_cast<unsigned long long>(report.inputs),
                    static_cast<unsigned long long>(report.frames), scenes.c_str(),
                    report.violations.size());
        for (const auto& v : report.violations) std::printf("violation: %s\n", v.c_str());
        if (!report.violations.empty()) rc = 5;
    } else {
        HeadlessOptions ho;
        ho.frames = p.frames;
        ho.seconds = p.seconds;
        // Without a limit or a script the run lasts five seconds, or until its screenshot.
        if (!ho.frames && !ho.seconds && !script)
            ho.seconds = p.screenshot.empty() ? kDefaultHeadlessSeconds
                                              : p.screenshotAt + HeadlessDriver::kStep;
        rc = HeadlessDriver::run(eng, ho, script ? &*script : nullptr, afterFrame, message);
    }
    engine::AdOverlay::setSource({});
    engine::ConsentFormOverlay::setSource({});
    if (!p.screenshot.empty() && rc == 0 && (shotFailed || !shot)) {
        if (!shot)
            std::fprintf(stderr, "prankhouse: the run ended at %.2f s, before --screenshot-at %.2f\n",
                         eng.time().realTime(), p.screenshotAt);
        rc = 1;
    }
    services->analytics().flush();
    if (!message.empty()) std::fprintf(stderr, "prankhouse: %s\n", message.c_str());
    std::printf("ran %llu frames (%.2f s of game time) on scene %s%s\n",
                static_cast<unsigned long long>(eng.time().frameCount()), eng.time().time(),
                eng.sceneName().c_str(), windowed ? " in a window" : "");
    std::printf("objects: %zu, components: %zu, state stack: %s\n", eng.objectCount(),
                eng.componentCount(), stackText().c_str());
    if (script)
        std::printf("script: %zu of %zu steps done%s\n", script->stepsDone(), script->stepCount(),
                    rc == 0 ? "" : " (failed)");
    std::printf("data directory: %s\n", services->dataDir().string().c_str());
    return rc;
}

// A number of at least `least` (CLI11's own range check prints the whole double range).
#if !defined(__EMSCRIPTEN__)
CLI::Validator atLeast(double least) {
    return CLI::Validator(
        [least](std::string& text) -> std::string {
            auto parsed = engine::NumberText::parseDouble(text);
            const double v = parsed.value_or(0);
            if (!parsed || !std::isfinite(v) || v < least) {
                char limit[32];
                std::snprintf(limit, sizeof limit, "%g", least);
                return "must be a number of " + std::string(limit) + " or more, not '" + text +
                       "'";
            }
            return "";
        },
        "NUMBER", "at least");
}

// What cannot work on this command line, found before anything starts; empty when all can.
std::string playOptionsError(const PlayOptions& p, const GameOptions& game) {
    if (p.level && p.scene != FirstScene::kGameplay)
        return "--level needs the gameplay scene (--scene " + std::string(FirstScene::kGameplay) +
               ")";
    if (!p.screenshot.empty()) {
        fs::path dir = fs::absolute(p.screenshot).parent_path();
        std::error_code ec;
        if (!fs::is_directory(dir, ec))
            return "cannot write the screenshot " + p.screenshot + ": no folder " + dir.string();
        std::optional<double> end = p.seconds;
        if (p.frames) end = static_cast<double>(*p.frames) * HeadlessDriver::kStep;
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
        auto json = nlohmann::json::parse(*text, nullptr, false);
        if (!json.is_object())
            return "the remote configuration " + game.remoteConfig.string() +
                   " is not a JSON object of key to text";
    }
    return "";
}
#endif

}  // namespace

#if defined(__EMSCRIPTEN__)
// The page hands over its address's query; the data is preloaded at /data and the save folder
// is the page's IndexedDB mount at /save.
int main(int argc, char** argv) {
    GameOptions game;
    game.dataRoot = "/data";
    game.dataDir = "/save";
    PlayOptions p;
    PageAddress address = PageAddress::parse(argc > 1 ? argv[1] : "", game.dataRoot);
    for (const auto& problem : address.problems)
        std::fprintf(stderr, "prankhouse: the address: %s (ignored)\n", problem.c_str());
    if (address.level) {
        p.scene = FirstScene::kGameplay;
        p.level = address.level;
    }
    p.script = address.script.string();
    return play(game, p);
}
#else
int main(int argc, char** argv) {
    CLI::App app{"Prank House: pull the pins, land the prank."};
    app.require_subcommand(0, 1);
    app.fallthrough();

    GameOptions game;
    PlayOptions play_;
    std::string dataRoot = defaultDataRoot().string();
    std::string dataDir, remoteConfig;
    app.add_option("--data-root", dataRoot, "the game's data folder");
    auto* dataDirOption =
        app.add_option("--data-dir", dataDir, "where saves, logs and service records live");
    app.add_flag("--headless", play_.headless, "run without a window at a fixed 1/60 s step");
    app.add_option("--scene", play_.scene, "the first scene")->capture_default_str();
    app.add_option("--level", play_.level, "the level to play (1 to 29)")->check(CLI::Range(1, 29));
    app.add_option("--frames", play_.frames, "stop after this many frames")
        ->check(atLeast(0));
    // A run's length and a screenshot's moment: finite, and at most about eleven days.
    const CLI::Validator duration(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            double v = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || v < 0)
                return "must be a number of 0 or more, not '" + text + "'";
            if (!std::isfinite(v) || v > 1e6)
                return "must be a finite number of seconds up to 1000000, not '" + text + "'";
            return {};
        },
        "SECONDS");
    app.add_option("--seconds", play_.seconds, "stop after this many seconds")->check(duration);
    app.add_option("--script", play_.script, "a script of actions, waits and assertions");
    app.add_option("--remote-config", remoteConfig, "a JSON file that stands for the server");
    app.add_flag("--offline", game.offline, "no network");
    app.add_flag("--quiet", play_.quiet, "keep the debug log off the terminal");
    app.add_flag("--verbose", game.verbose,
                 "the whole debug log on the terminal (default: warnings and errors)");
    app.add_flag("--tall", play_.tall, "a taller phone screen (1080 x 2340)");
    app.add_option("--screenshot", play_.screenshot, "write a PNG of the screen");
    app.add_option("--screenshot-at", play_.screenshotAt, "when, in seconds (default 3)")
        ->check(duration);
    app.add_option("--random-inputs", play_.randomPlay.inputs,
                   "play this many random inputs headless, checking the game after each frame")
        ->check(CLI::Range(std::uint64_t{0}, std::uint64_t{100'000'000}));
    app.add_option("--seed", play_.randomPlay.seed, "the random inputs' seed");
    app.set_version_flag("--version", "prankhouse " PH_VERSION, "print the version and exit");
    app.footer(
        "Exit status: 0 the run ended as planned (explore: every run sound); 1 a mistake on the\n"
        "command line, in the data or in a script, or a file that cannot be read or written;\n"
        "2 a script step failed (explore: some run reported); 3 a headless run with a script hit\n"
        "its safety limit.");
    app.add_flag("--ads-worker-thread", game.adsOnWorkerThread,
                 "deliver advert callbacks from a service thread");

    auto* validate = app.add_subcommand("validate", "check every data file");
    std::string validateDir;
    validate->add_option("dir", validateDir, "data folder (default: the game's)");

    auto* schema = app.add_subcommand("schema", "print the JSON Schema of every component type");
    std::string schemaFile;
    schema->add_option("file", schemaFile, "write it here instead");

    auto* events = app.add_subcommand("events", "summarise the stored analytics events");
    std::string eventsFile;
    events->add_option("file", eventsFile, "event store (default: the data directory's)");

    auto* notifications = app.add_subcommand("notifications", "list the reminders waiting to fire");
    app.add_option("--consent-region", game.consentRegion, "EEA or other");
    app.add_option("--notification-permission", game.notificationPermission,
                   "granted, grantedOnRequest or refused");

    auto* wholeGame = app.add_subcommand(
        "whole-game-script", "print the script that plays every level from a fresh install");

    auto* scriptVerbs = app.add_subcommand("script-verbs", "list the verbs a --script may use");

    auto* explore = app.add_subcommand(
        "explore", "play every order of a level's moves and report runs without an outcome");
    LevelExplorer::Options exploreOptions;
    exploreOptions.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    explore->add_option("--template", exploreOptions.templateNumber,
                        "a level template number instead of --level: the first level sent to it")
        ->check(atLeast(1));
    explore->add_option("--gaps", exploreOptions.gaps, "seconds between moves (default 0 0.1 0.5 2)")
        ->check(atLeast(0));
    explore->add_option("--settle", exploreOptions.settleSeconds,
                        "seconds after the last move for a win or a loss (default 20)")
        ->check(atLeast(0));
    explore->add_option("--jobs,-j", exploreOptions.jobs, "runs at once (default: the cores)")
        ->check(atLeast(1));
    explore->add_flag("--list", exploreOptions.listRuns, "print every run, not only reported ones");
    bool exploreAll = false;
    std::string exploreReport;
    explore->add_flag("--all", exploreAll, "every level template, one after another");
    explore->add_option("--report", exploreReport,
                        "with --all: write a page of every level's figure, start and curve");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version are successes; every other mistake is exit status 1.
        return app.exit(e) == 0 ? 0 : 1;
    }
    if (dataDirOption->count() > 0 && dataDir.empty()) {
        // Empty would mean the default folder: say so rather than use the player's saves.
        std::fprintf(stderr, "prankhouse: --data-dir needs a folder\n");
        return 1;
    }

    game.dataRoot = fs::absolute(dataRoot);
    game.dataDir = dataDir;
    game.remoteConfig = remoteConfig;
    game.quiet = play_.quiet;

    if (*validate) {
        fs::path dir = validateDir.empty() ? game.dataRoot : fs::path(validateDir);
        engine::Log::setEchoToStderr(false);
        return DataValidator::validate(dir, std::cout) == 0 ? 0 : 1;
    }
    if (*schema) {
        auto text = engine::Registry::instance().exportSchema().dump(2);
        if (schemaFile.empty()) {
            std::cout << text << "\n";
            return std::cout ? 0 : 1;
        }
        std::ofstream out(schemaFile);
        out << text << "\n";
        out.close();
        if (!out) {
            std::fprintf(stderr, "prankhouse: cannot write %s\n", schemaFile.c_str());
            return 1;
        }
        return 0;
    }
    if (*events) {
        fs::path file = eventsFile;
        if (file.empty()) {
            engine::Application::setDataDirectory(game.dataDir);
            file = engine::AnalyticsEventStore::fileIn(engine::Application::dataDirectory());
        }
        return engine::printEventsSummary(file, std::cout);
    }
    if (*notifications) {
        engine::Application::setDataDirectory(game.dataDir);
        std::error_code ec;
        if (!fs::is_directory(engine::Application::dataDirectory(), ec)) {
            engine::Log::error("notifications: no data directory at " +
                               engine::Application::dataDirectory().string());
            return 1;
        }
        return engine::printPendingNotifications(engine::Application::dataDirectory(), std::cout);
    }
    if (*wholeGame) {
        std::string error;
        if (!WholeGameScript::write(game.dataRoot, std::cout, error)) {
            std::fprintf(stderr, "prankhouse: %s\n", error.c_str());
            return 1;
        }
        return std::cout ? 0 : 1;
    }
    if (*scriptVerbs) {
        std::string error;
        auto runner = ScriptRunner::fromText("", "verbs", error);
        addPointerScriptCommands(*runner, nullptr);
        addAdScriptCommands(*runner, nullptr);
        addHouseScriptCommands(*runner);
        addConsentScriptCommands(*runner, nullptr);
        std::cout << runner->verbList();
        return 0;
    }
    if (*explore) {
        if (!exploreAll && !exploreReport.empty()) {
            std::fprintf(stderr, "prankhouse: explore --report needs --all\n");
            return 1;
        }
        if (!exploreAll && !play_.level && !exploreOptions.templateNumber) {
            std::fprintf(stderr, "prankhouse: explore needs --level N or --template N\n");
            return 1;
        }
        game.offline = true;
        exploreOptions.game = game;
        exploreOptions.level = play_.level;
        if (exploreAll) return LevelReport::exploreAll(exploreOptions, exploreReport, std::cout);
        return LevelExplorer::explore(exploreOptions, std::cout);
    }
    if (std::string error = playOptionsError(play_, game); !error.empty()) {
        std::fprintf(stderr, "prankhouse: %s\n", error.c_str());
        return 1;
    }
    return play(game, play_);
}
#endif
