// One frame of the real gameplay scene with each level shown, with the run's
// services and systems as the game has them, and the cost of getting there.
//
//   taskset -c 3 prankhouse_bench --benchmark_filter=Level
//
// LevelFrame/EngineOnly: the engine frame with the game's systems.
// LevelFrame/Simulation: the same and the services' per-frame poll, as a run has it.
// LevelFrame/SimulationAndDraw: the same plus a full 1080 x 1920 software
//   drawing through one long-lived renderer, as a window would draw;
//   .../SteppedEdges/N without the smoothing fringe on polygon edges.
// LevelFrame/SimulationAndScreenshot: the same through renderToSurface, which
//   builds a surface and renderer for every picture.
// LevelLoad/Warm, LevelLoad/Cold: loading the gameplay scene until the level
//   is on screen, with the templates already parsed or read again from disk.
//
// Frame timings cover the first ten seconds after the level shows, with
// nobody touching it, the same stretch for every level.
//
// Feedback/Headless|Drawn/On|Off/N: template N played by its solution script
//   from the level showing to three seconds past its result, simulated (and
//   drawn), with the feedback effects (dust, squash, shake, confetti, padlocks,
//   bubbles) on and off; the time is the mean frame, worst_ms the slowest frame.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>

#include "app/GameServices.h"
#include "app/GameSystems.h"
#include "app/RunSetup.h"
#include "app/PointerScriptCommands.h"
#include "app/ScriptRunner.h"
#include "game/core/GameStateManager.h"
#include "game/core/Utilities.h"
#include "game/level/FeedbackEffects.h"
#include "game/level/LevelSpawner.h"
#include "engine/core/Engine.h"
#include "engine/device/Screen.h"
#include "render/Painter.h"
#include "render/Renderer.h"

namespace fs = std::filesystem;

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kFramesTimed = 600;
constexpr int kFramesToShow = 30;  // far more than the level needs with no start wait
constexpr int kLoadsTimed = 40;
constexpr const char* kServicesScene = "Scenes/Services";
constexpr const char* kGameplayScene = "Scenes/MainGame";

fs::path dataRoot() {
    if (const char* env = std::getenv("PRANKHOUSE_DATA")) return env;
    return PH_SOURCE_DATA_DIR;
}

// Saves, logs and service records of one run, gone afterwards.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (fs::temp_directory_path() / "prankhouse-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A headless run started straight into the gameplay scene, as the app does
// for --scene Scenes/MainGame --level N.
class GameplayRun {
public:
    explicit GameplayRun(int level) {
        Utilities::resetToDefaults();
        Utilities::currentSelectedLevel = level;
        // The loading panel's wait is idle time, not work.
        Utilities::WaitBeforeLevelStart = 0;
        engine::Screen::setSize(kWidth, kHeight);
        if (dir_.path().empty()) {
            error_ = "no scratch directory";
            return;
        }
        GameOptions o;
        o.dataRoot = dataRoot();
        o.dataDir = dir_.path();
        o.offline = true;
        o.headless = true;
        o.quiet = true;
        run_ = RunSetup::start(o, false, error_);
        if (!run_) return;
        if (!run_->engine().loadSceneNow(kServicesScene)) {
            error_ = "the services scene did not load";
            return;
        }
        frame();  // the services register and mark themselves to survive
        for (engine::Object* root : run_->engine().roots()) survivors_.insert(root);
    }
    ~GameplayRun() { Utilities::resetToDefaults(); }
    GameplayRun(const GameplayRun&) = delete;
    GameplayRun& operator=(const GameplayRun&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    engine::Engine& engine() { return run_->engine(); }
    GameSystems& systems() { return run_->systems(); }

    void frame(bool pollServices = true) {
        run_->engine().frame(kStep);
        if (pollServices) run_->services().afterFrame(run_->engine().time().realTime());
    }

    // Loads the gameplay scene and runs frames until the spawner has shown the
    // level; false when it never does.
    bool showLevel() {
        if (!run_->engine().loadSceneNow(kGameplayScene)) return false;
        if (GameStateManager::Instance)
            GameStateManager::Instance->ChangeGameState(GameState::GAMEPLAY);
        auto* spawner = run_->engine().findComponent<LevelSpawner>(true);
        if (!spawner) return false;
        for (int i = 0; i < kFramesToShow && !spawner->isLevelStarted; ++i) frame();
        return spawner->isLevelStarted && spawner->levelObject;
    }

    // Everything but the long-lived services, gone by the end of one frame,
    // and the state stack as a fresh run has it.
    void clearScene() {
        for (engine::Object* o : run_->engine().roots())
            if (!survivors_.count(o)) run_->engine().destroy(*o);
        frame();
        if (auto* states = GameStateManager::Instance) {
            states->states = {GameState::MAINMENU};
            states->previousGameState = GameState::MAINMENU;
        }
    }

    void countScene(benchmark::State& state) const {
        state.counters["objects"] = static_cast<double>(run_->engine().objectCount());
        state.counters["components"] = static_cast<double>(run_->engine().componentCount());
        state.counters["perFrame"] = static_cast<double>(run_->engine().frameComponentCount());
        // 1 while the level is still being played, so every level timed the same stretch.
        state.counters["playing"] =
            GameStateManager::Instance &&
            GameStateManager::Instance->GetCurrentGameState() == GameState::GAMEPLAY;
    }

private:
    ScratchDirectory dir_;
    std::string error_;
    std::unique_ptr<RunSetup> run_;
    std::set<engine::Object*> survivors_;
};

// A run with the level on screen, or the reason there is none.
std::unique_ptr<GameplayRun> shownLevel(benchmark::State& state, int level) {
    auto run = std::make_unique<GameplayRun>(level);
    if (!run->ok()) {
        state.SkipWithError(run->error().c_str());
        return nullptr;
    }
    if (!run->showLevel()) {
        state.SkipWithError("the level was never shown");
        return nullptr;
    }
    return run;
}

void simulation(benchmark::State& state, int level, bool pollServices) {
    auto run = shownLevel(state, level);
    if (!run) return;
    for (auto _ : state) run->frame(pollServices);
    run->countScene(state);
}

// Stands for the window: one software renderer on one full-size surface.
struct Canvas {
    Canvas()
        : surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888)),
          sdl(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr) {}
    ~Canvas() {
        if (sdl) SDL_DestroyRenderer(sdl);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    engine::Renderer::SurfacePtr surface;
    SDL_Renderer* sdl;
};

void simulationAndDraw(benchmark::State& state, int level, bool smoothEdges) {
    engine::Painter::smoothEdges = smoothEdges;
    auto run = shownLevel(state, level);
    if (!run) return;
    Canvas canvas;
    if (!canvas.sdl) {
        state.SkipWithError("no software renderer");
        return;
    }
    engine::Renderer renderer(canvas.sdl);
    for (auto _ : state) {
        run->frame();
        renderer.draw(run->engine(), kWidth, kHeight);
        SDL_RenderPresent(canvas.sdl);
    }
    engine::Painter::smoothEdges = true;
    run->countScene(state);
    state.counters["drawn"] = renderer.stats().drawables;
    state.counters["texts"] = renderer.stats().texts;
}

void simulationAndScreenshot(benchmark::State& state, int level) {
    auto run = shownLevel(state, level);
    if (!run) return;
    for (auto _ : state) {
        run->frame();
        auto picture = engine::Renderer::renderToSurface(run->engine(), kWidth, kHeight);
        benchmark::DoNotOptimize(picture.get());
    }
    run->countScene(state);
}

void load(benchmark::State& state, int level, bool cold) {
    auto run = shownLevel(state, level);  // warms the parse cache and the services
    if (!run) return;
    for (auto _ : state) {
        state.PauseTiming();
        run->clearScene();
        if (cold) run->engine().loader().clearCache();
        state.ResumeTiming();
        if (!run->showLevel()) {
            state.SkipWithError("the level was never shown");
            return;
        }
    }
    run->countScene(state);
}

const bool registered = [] {
    const auto levels = {1, 2, 3, 4, 5, 6, 7, 8};
    for (bool poll : {false, true})
        for (int level : levels)
            benchmark::RegisterBenchmark(
                ("LevelFrame/" + std::string(poll ? "Simulation/" : "EngineOnly/") +
                 std::to_string(level))
                    .c_str(),
                simulation, level, poll)
                ->Iterations(kFramesTimed)
                ->Unit(benchmark::kMicrosecond);
    // Smooth polygon edges (the game's) beside the stepped ones, to price the fringe.
    for (int level : levels)
        for (bool smooth : {true, false})
            benchmark::RegisterBenchmark(("LevelFrame/SimulationAndDraw/" +
                                          std::string(smooth ? "" : "SteppedEdges/") +
                                          std::to_string(level))
                                             .c_str(),
                                         simulationAndDraw, level, smooth)
                ->Iterations(kFramesTimed)
                ->Unit(benchmark::kMillisecond);
    for (int level : levels)
        benchmark::RegisterBenchmark(
            ("LevelFrame/SimulationAndScreenshot/" + std::to_string(level)).c_str(),
            simulationAndScreenshot, level)
            ->Iterations(kFramesTimed)
            ->Unit(benchmark::kMillisecond);
    for (bool cold : {false, true})
        for (int level : levels)
            benchmark::RegisterBenchmark(
                ("LevelLoad/" + std::string(cold ? "Cold/" : "Warm/") + std::to_string(level))
                    .c_str(),
                load, level, cold)
                ->Iterations(kLoadsTimed)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

// One playthrough of a template's solution per iteration, every frame drawn;
// the loading before the level shows is left out of the time.
void playedSolution(benchmark::State& state, int templateNumber, bool effects, bool draw) {
    using Clock = std::chrono::steady_clock;
    const fs::path script =
        dataRoot() / "Scripts" / ("Level" + std::to_string(templateNumber) + "-solution.txt");
    double worst = 0, frames = 0;
    for (auto _ : state) {
        FeedbackEffects::enabled = effects;
        auto run = std::make_unique<GameplayRun>(templateNumber);
        // Without an order every level plays its own template.
        Utilities::LevelNoVarient = "";
        Utilities::LevelNoVarient2 = "";
        if (!run->ok() || !run->showLevel()) {
            state.SkipWithError("the level was never shown");
            break;
        }
        std::string error;
        auto runner = ScriptRunner::fromFile(script, error);
        if (!runner) {
            state.SkipWithError(error.c_str());
            break;
        }
        addPointerScriptCommands(*runner, &run->systems().input());
        Canvas canvas;
        engine::Renderer renderer(canvas.sdl);
        double total = 0;
        int count = 0;
        ScriptRunner::Status status = ScriptRunner::Status::Running;
        // Three seconds past the result, so the confetti falls to its end inside the run.
        int after = 0;
        while (after < 180 && count < 60 * 40) {
            if (status == ScriptRunner::Status::Running)
                status = runner->advance(run->engine());
            if (status == ScriptRunner::Status::Failed) break;
            if (status == ScriptRunner::Status::Done) ++after;
            const auto start = Clock::now();
            run->frame();
            if (draw) {
                renderer.draw(run->engine(), kWidth, kHeight);
                SDL_RenderPresent(canvas.sdl);
            }
            const double took = std::chrono::duration<double>(Clock::now() - start).count();
            total += took;
            worst = std::max(worst, took);
            ++count;
        }
        if (status != ScriptRunner::Status::Done) {
            state.SkipWithError(("the solution did not play through: " + runner->failure()).c_str());
            break;
        }
        state.SetIterationTime(total / count);
        frames = count;
    }
    FeedbackEffects::enabled = true;
    state.counters["worst_ms"] = worst * 1000;
    state.counters["frames"] = frames;
}

const bool feedbackRegistered = [] {
    // The most particles of any level, the level whose win lands a prop on Miss Grove,
    // and one whose opening line has to find its way round the pins.
    for (bool draw : {false, true})
        for (int level : {13, 1, 28})
            for (bool effects : {true, false})
                benchmark::RegisterBenchmark(
                    ("Feedback/" + std::string(draw ? "Drawn/" : "Headless/") +
                     (effects ? "On/" : "Off/") + std::to_string(level))
                        .c_str(),
                    playedSolution, level, effects, draw)
                ->UseManualTime()
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
