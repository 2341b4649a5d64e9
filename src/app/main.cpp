#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/DataValidator.h"
#include "app/GameServices.h"
#include "app/HeadlessDriver.h"
#include "app/ScriptRunner.h"
#include "core/GameStateManager.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "services/AnalyticsEventStore.h"
#include "services/AnalyticsSummary.h"
#include "services/SimulatedNotificationsListing.h"

namespace fs = std::filesystem;

namespace {

fs::path defaultDataRoot() {
    if (const char* env = std::getenv("PRANKHOUSE_DATA")) return env;
    return PH_SOURCE_DATA_DIR;
}

std::string stackText() {
    auto* m = GameStateManager::Instance;
    if (!m) return "(none)";
    std::string s;
    for (GameState g : m->states) s += (s.empty() ? "" : ", ") + std::string(engine::enumName(g));
    return "[" + s + "]";
}

struct PlayOptions {
    bool headless = false;
    std::string scene = "Scenes/Splash";
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    std::string script;
    bool quiet = false;
};

int play(const GameOptions& game, const PlayOptions& p) {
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
    services->analytics().initialise();
    if (script) {
        script->designEventLogged = [&](const std::string& id) {
            services->analytics().flush();
            engine::AnalyticsEventStore store(
                services->analytics().storeFile(),
                engine::AnalyticsEventStore::OpenMode::CreateIfMissing);
            for (auto& e : store.readAll())
                if (e.kind == "design" && e.identifier == id) return true;
            return false;
        };
    }
    std::vector<engine::DataError> errors;
    if (!eng.loadSceneNow(p.scene, &errors)) {
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.toString().c_str());
        std::fprintf(stderr, "prankhouse: the scene %s could not be loaded\n", p.scene.c_str());
        return 1;
    }
    HeadlessOptions ho;
    ho.frames = p.frames;
    ho.seconds = p.seconds;
    if (!p.headless && !ho.frames && !ho.seconds && !script) ho.seconds = 5.0;
    std::string message;
    int rc = HeadlessDriver::run(
        eng, ho, script ? &*script : nullptr, [&] { services->afterFrame(eng.time().realTime()); },
        message);
    services->analytics().flush();
    if (!message.empty()) std::fprintf(stderr, "prankhouse: %s\n", message.c_str());
    std::printf("ran %llu frames (%.2f s of game time) on scene %s\n",
                static_cast<unsigned long long>(eng.time().frameCount()), eng.time().time(),
                eng.sceneName().c_str());
    std::printf("objects: %zu, components: %zu, state stack: %s\n", eng.objectCount(),
                eng.componentCount(), stackText().c_str());
    if (script)
        std::printf("script: %zu of %zu steps done%s\n", script->stepsDone(), script->stepCount(),
                    rc == 0 ? "" : " (failed)");
    std::printf("data directory: %s\n", services->dataDir().string().c_str());
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Prank House: pull the pins, land the prank."};
    app.require_subcommand(0, 1);
    app.fallthrough();

    GameOptions game;
    PlayOptions play_;
    std::string dataRoot = defaultDataRoot().string();
    std::string dataDir, remoteConfig;
    app.add_option("--data-root", dataRoot, "the game's data folder");
    app.add_option("--data-dir", dataDir, "where saves, logs and service records live");
    app.add_flag("--headless", play_.headless, "run without a window at a fixed 1/60 s step");
    app.add_option("--scene", play_.scene, "the first scene")->capture_default_str();
    app.add_option("--frames", play_.frames, "stop after this many frames");
    app.add_option("--seconds", play_.seconds, "stop after this many seconds");
    app.add_option("--script", play_.script, "a script of actions, waits and assertions");
    app.add_option("--remote-config", remoteConfig, "a JSON file that stands for the server");
    app.add_flag("--offline", game.offline, "no network");
    app.add_flag("--quiet", play_.quiet, "keep the debug log off the terminal");

    auto* validate = app.add_subcommand("validate", "check every data file");
    std::string validateDir;
    validate->add_option("dir", validateDir, "data folder (default: the game's)");

    auto* schema = app.add_subcommand("schema", "print the JSON Schema of every component type");
    std::string schemaFile;
    schema->add_option("file", schemaFile, "write it here instead");

    auto* events = app.add_subcommand("events", "summarise the stored analytics events");
    std::string eventsFile;
    events->add_option("file", eventsFile, "event store (default: the data directory's)");

    auto* notifications =
        app.add_subcommand("notifications", "list the reminders waiting to fire");
    app.add_option("--consent-region", game.consentRegion, "EEA or other");
    app.add_option("--notification-permission", game.notificationPermission,
                   "granted, grantedOnRequest or refused");

    CLI11_PARSE(app, argc, argv);

    game.dataRoot = fs::absolute(dataRoot);
    game.dataDir = dataDir;
    game.remoteConfig = remoteConfig;
    game.headless = true;  // the window arrives with the renderer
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
        } else {
            std::ofstream(schemaFile) << text << "\n";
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
        return engine::printPendingNotifications(engine::Application::dataDirectory(), std::cout);
    }
    return play(game, play_);
}
