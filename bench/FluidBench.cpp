// What water, lava and fire cost a frame.
//
//   taskset -c 3 prankhouse_bench --benchmark_filter=Fluid
//
// FluidCurve/<how>/<N>: N water drops poured into one container, 12 s of
// frames. Headless is the engine frame (physics, contacts, rules, routines);
// Drawn adds a software drawing at the window's 540 x 960; NoRest is Headless
// with resting drops left awake. Each drop is a Box2D body of its own, or, with
// the Drops prefix, one of the drop solver's (PhysicsBody::asDrop). Counters, in
// ms a frame: pour (mean of the first 3 s), peak (worst frame), settled (mean of
// the last 2 s).
//
// FluidLevel/<how>/13 (and Drops<how>): the heaviest level as a player solves it, from the
// first tap through 10 s, with the run's services polled each frame. Each
// frame's time is the least of three plays, so peak is the most crowded
// frame's own cost rather than the machine's noise.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "app/GameServices.h"
#include "app/GameSystems.h"
#include "app/RunSetup.h"
#include "engine/core/Engine.h"
#include "engine/device/Screen.h"
#include "engine/draw/Camera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameStateManager.h"
#include "game/core/Utilities.h"
#include "game/level/LevelSpawner.h"
#include "game/puzzle/ParticleEmitter.h"
#include "game/puzzle/PinHandler.h"
#include "render/Renderer.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Every frame advances the simulation by this much however long it took to compute, so frame
// counts convert to seconds by dividing by 60.
constexpr float kStep = 1.0f / 60.0f;

fs::path dataRoot() {
    // The environment variable wins over the directory compiled in.
    if (const char* env = std::getenv("PRANKHOUSE_DATA")) return env;
    return PH_SOURCE_DATA_DIR;
}

// Keeps the fraction of a millisecond, which a conversion to whole milliseconds would cut off.
double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A software renderer on its own surface, standing for the window.
struct Canvas {
    Canvas(int w, int h)
        : width(w),
          height(h),
          surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          sdl(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr) {}
    // The destructor body runs before the members are destroyed, so the renderer goes while the
    // surface it draws on still exists.
    ~Canvas() {
        if (sdl) SDL_DestroyRenderer(sdl);
    }
    // sdl is a plain owning pointer, so a copy would destroy the same renderer twice.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    int width, height;
    // Must stay declared before sdl: members are built in this order, and the initialiser of sdl
    // reads the surface.
    engine::Renderer::SurfacePtr surface;
    SDL_Renderer* sdl;
};

// Times are in ms, and peakFrame is an index into the recorded frames. All stay zero for an empty
// recording.
struct Summary {
    double pour = 0, peak = 0, settled = 0;
    int peakFrame = 0;
};

// frames[i] in ms; pour over [0, pourEnd), settled over the last settledFrames.
Summary summarise(const std::vector<double>& frames, int pourEnd, int settledFrames) {
    Summary s;
    // Mean over [from, to), with both ends clamped to the recording. With 100 frames and a settled
    // window of 120, from becomes -20, is raised to 0, and all 100 are averaged. An empty range
    // gives 0 instead of dividing by zero.
    auto mean = [&](int from, int to) {
        from = std::clamp(from, 0, static_cast<int>(frames.size()));
        to = std::clamp(to, from, static_cast<int>(frames.size()));
        return to > from
                   ? std::accumulate(frames.begin() + from, frames.begin() + to, 0.0) / (to - from)
                   : 0.0;
    };
    s.pour = mean(0, pourEnd);
    s.settled =
        mean(static_cast<int>(frames.size()) - settledFrames, static_cast<int>(frames.size()));
    // Among equal maxima this picks the earliest frame.
    auto it = std::max_element(frames.begin(), frames.end());
    if (it != frames.end()) {
        s.peak = *it;
        s.peakFrame = static_cast<int>(it - frames.begin());
    }
    return s;
}

void report(benchmark::State& state, const Summary& s) {
    state.counters["pour_ms"] = s.pour;
    state.counters["peak_ms"] = s.peak;
    state.counters["peak_frame"] = s.peakFrame;
    state.counters["settled_ms"] = s.settled;
}

// --- the cost curve ---------------------------------------------------------

// Spread is NoRest in a container that widens with N, so every pile is as deep as 1,000
// drops': what N costs apart from how deep the water stands.
enum class How { Headless, Drawn, NoRest, Spread };

void curve(benchmark::State& state, int count, How how, bool drops) {
    constexpr int kFrames = 12 * 60;
    engine::Physics::dropSolver = drops;
    for (auto _ : state) {
        engine::Engine e(dataRoot());
        engine::Physics physics(e);
        engine::Screen::setSize(540, 960);
        engine::Object& cam = e.createObject("Main Camera");
        cam.setTag(engine::Camera::kMainCameraTag);
        cam.transform().setPosition({0, 4, -10});
        cam.addComponent<engine::Camera>()->orthographicSize = 5.5f;
        auto wall = [&](const char* name, engine::Vec2 at, engine::Vec2 size) {
            engine::Object& o = e.createObject(name);
            o.transform().setPosition({at.x, at.y, 0});
            o.addComponent<engine::BoxCollider2D>()->size = size;
        };
        // Drops at rest spacing from a metre above the floor up: they fall, splash and settle.
        const float spacing = 0.12f;
        const float wide = how == How::Spread ? std::max(1.0f, count / 1000.0f) : 1.0f;
        const float inner = 5.2f * wide;
        const int columns = static_cast<int>(inner / spacing);
        const float height = static_cast<float>((count + columns - 1) / columns) * spacing;
        // Walls high enough that the largest pour stays in.
        const float walls = std::max(10.5f, height + 2);
        wall("Floor", {0, -0.25f}, {inner + 1.2f, 0.5f});
        wall("Left", {-inner / 2 - 0.35f, walls / 2 - 0.25f}, {0.5f, walls});
        wall("Right", {inner / 2 + 0.35f, walls / 2 - 0.25f}, {0.5f, walls});
        // One emitter makes at most a level's worth; a bigger pour stacks several.
        const int sources =
            (count + ParticleEmitter::kMostPerLevel - 1) / ParticleEmitter::kMostPerLevel;
        float bottom = 1;
        for (int k = 0, left = count; k < sources; ++k) {
            const int each = (left + sources - k - 1) / (sources - k);
            left -= each;
            const float h = static_cast<float>((each + columns - 1) / columns) * spacing;
            engine::Object& source = e.createObject("Water");
            source.transform().setPosition({0, bottom + h / 2, 0});
            bottom += h + spacing;
            auto* emitter = source.addComponent<ParticleEmitter>();
            emitter->prefab = "Prefabs/Particles/WaterDrop";
            emitter->count = each;
            emitter->area = {inner, h};
            emitter->spacing = spacing;
        }
        e.frame(kStep);
        if (how == How::NoRest || how == How::Spread)
            for (auto* rb : e.findComponents<engine::Rigidbody2D>()) rb->setFreezeAtRest(false);
        std::unique_ptr<Canvas> canvas;
        std::unique_ptr<engine::Renderer> renderer;
        if (how == How::Drawn) {
            canvas = std::make_unique<Canvas>(540, 960);
            renderer = std::make_unique<engine::Renderer>(canvas->sdl);
        }
        std::vector<double> frames;
        frames.reserve(kFrames);
        for (int i = 0; i < kFrames; ++i) {
            auto t0 = Clock::now();
            e.frame(kStep);
            if (renderer) {
                renderer->draw(e, canvas->width, canvas->height);
                SDL_RenderPresent(canvas->sdl);
            }
            frames.push_back(ms(Clock::now() - t0));
        }
        state.SetIterationTime(std::accumulate(frames.begin(), frames.end(), 0.0) / 1000);
        report(state, summarise(frames, 3 * 60, 2 * 60));
        state.counters["awake_end"] =
            static_cast<double>(physics.awakeBodyCount(engine::PhysicsKind::TwoD));
        state.counters["frozen_end"] =
            static_cast<double>(physics.frozenBodyCount(engine::PhysicsKind::TwoD));
    }
}

// --- the heaviest level -----------------------------------------------------

// The gameplay scene started the way the app starts it with --level N.
class LevelPlay {
public:
    explicit LevelPlay(int level) {
        Utilities::resetToDefaults();
        Utilities::currentSelectedLevel = level;
        Utilities::WaitBeforeLevelStart = 0;
        engine::Screen::setSize(1080, 1920);
        std::string pattern = (fs::temp_directory_path() / "prankhouse-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        GameOptions o;
        o.dataRoot = dataRoot();
        o.dataDir = dir_;
        o.offline = true;
        o.headless = true;
        o.quiet = true;
        run_ = RunSetup::start(o, false, error_);
        if (!run_) return;
        if (!run_->engine().loadSceneNow("Scenes/Services")) {
            error_ = "the services scene did not load";
            return;
        }
        frame();
        if (!run_->engine().loadSceneNow("Scenes/MainGame")) {
            error_ = "the gameplay scene did not load";
            return;
        }
        if (GameStateManager::Instance)
            GameStateManager::Instance->ChangeGameState(GameState::GAMEPLAY);
        auto* spawner = run_->engine().findComponent<LevelSpawner>(true);
        for (int i = 0; i < 60 && spawner && !spawner->isLevelStarted; ++i) frame();
        if (!spawner || !spawner->isLevelStarted) error_ = "the level was never shown";
    }
    ~LevelPlay() {
        run_.reset();
        Utilities::resetToDefaults();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    LevelPlay(const LevelPlay&) = delete;
    LevelPlay& operator=(const LevelPlay&) = delete;

    const std::string& error() const { return error_; }
    engine::Engine& engine() { return run_->engine(); }

    void frame() {
        run_->step();
    }
    // Taps the pin as soon as the level takes taps (the overlay goes first).
    bool pull(const std::string& path) {
        engine::Object* o = run_->engine().find(path);
        PinHandler* pin = o ? o->getComponent<PinHandler>() : nullptr;
        if (!pin) return false;
        for (int i = 0; i < 600 && pin->pinState == PinState::CLOSE; ++i) {
            pin->onPointerReleased({});
            if (pin->pinState == PinState::CLOSE) frame();
        }
        return pin->pinState == PinState::OPEN;
    }

private:
    std::string dir_;
    std::string error_;
    std::unique_ptr<RunSetup> run_;
};

void heaviestLevel(benchmark::State& state, int width, int height, bool drops) {
    engine::Physics::dropSolver = drops;
    constexpr int kFrames = 10 * 60, kPlays = 3;
    constexpr int kTemplate = 13, kPlayerLevel = 14;
    for (auto _ : state) {
        std::vector<double> best(kFrames, 1e9);
        std::vector<std::size_t> awake(kFrames, 0);
        double objects = 0;
        int outcomeFrame = -1;
        for (int play = 0; play < kPlays; ++play) {
            LevelPlay run(kPlayerLevel);
            if (!run.error().empty()) {
                state.SkipWithError(run.error().c_str());
                return;
            }
            const std::string root = "Level" + std::to_string(kTemplate) + "/";
            std::unique_ptr<Canvas> canvas;
            std::unique_ptr<engine::Renderer> renderer;
            if (width > 0) {
                canvas = std::make_unique<Canvas>(width, height);
                renderer = std::make_unique<engine::Renderer>(canvas->sdl);
            }
            if (!run.pull(root + "ChutePin")) {
                state.SkipWithError("the chute pin would not open");
                return;
            }
            for (int i = 0; i < kFrames; ++i) {
                if (i == 48 && !run.pull(root + "TankPin")) {
                    state.SkipWithError("the tank pin would not open");
                    return;
                }
                auto t0 = Clock::now();
                run.frame();
                if (renderer) {
                    renderer->draw(run.engine(), canvas->width, canvas->height);
                    SDL_RenderPresent(canvas->sdl);
                }
                best[i] = std::min(best[i], ms(Clock::now() - t0));
                if (auto* physics = engine::Physics::of(run.engine()))
                    awake[i] = physics->awakeBodyCount(engine::PhysicsKind::TwoD);
                if (engine::Object* win = run.engine().find(root + "Win");
                    outcomeFrame < 0 && win && win->activeSelf())
                    outcomeFrame = i;
            }
            objects = static_cast<double>(run.engine().objectCount());
        }
        state.SetIterationTime(std::accumulate(best.begin(), best.end(), 0.0) / 1000);
        // The pour: from the tank's pin to three seconds on.
        report(state, summarise(best, 48 + 3 * 60, 2 * 60));
        state.counters["objects_end"] = objects;
        // The most crowded frame: the most drops awake at once.
        auto most = std::max_element(awake.begin(), awake.end()) - awake.begin();
        state.counters["crowded_ms"] = best[most];
        state.counters["crowded_awake"] = static_cast<double>(awake[most]);
        state.counters["crowded_frame"] = static_cast<double>(most);
        // The prank landing (outcome, analytics written) is its own frame.
        state.counters["outcome_frame"] = outcomeFrame;
        double pourPeak = 0;
        for (int i = 48; i < outcomeFrame && i < kFrames; ++i)
            pourPeak = std::max(pourPeak, best[i]);
        state.counters["pour_peak_ms"] = pourPeak;
    }
}

const bool registered = [] {
    // Bodies past 4,000 take minutes a case.
    for (int n : {250, 500, 750, 1000, 1500, 2000, 4000, ParticleEmitter::kMostPerLevel, 8000}) {
        for (bool drops : {false, true}) {
            if (!drops && n > 4000) continue;
            for (auto [how, name] :
                 {std::pair{How::Headless, "Headless"}, std::pair{How::Drawn, "Drawn"},
                  std::pair{How::NoRest, "NoRest"}, std::pair{How::Spread, "Spread"}}) {
                if (how == How::Drawn && n > 2000) continue;
                if (how == How::Spread && (n < 1000 || (!drops && n > 2000))) continue;
                benchmark::RegisterBenchmark(("FluidCurve/" + std::string(drops ? "Drops" : "") +
                                              name + "/" + std::to_string(n))
                                                 .c_str(),
                                             curve, n, how, drops)
                    ->Iterations(1)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    for (bool drops : {false, true})
        for (auto [name, w, h] : {std::tuple{"Headless", 0, 0}, std::tuple{"Drawn540x960", 540, 960},
                                  std::tuple{"Drawn1080x1920", 1080, 1920}})
            benchmark::RegisterBenchmark(("FluidLevel/" + std::string(drops ? "Drops" : "") + name +
                                          "/13")
                                             .c_str(),
                                         heaviestLevel, w, h, drops)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
