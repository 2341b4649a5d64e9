// Building a template of level-like objects (a sprite, a circle collider and a
// body each, as the falling props of a level are made), warm (the template
// already parsed) and cold (read from disk again), at several sizes and into a
// scene that already holds others, so the cost per object can be seen to stay
// flat as the scene grows. Arguments: objects built, objects already there.
//
//   taskset -c 3 prankhouse_bench --benchmark_filter=Instantiate

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace fs = std::filesystem;

namespace {

void writeProps(const fs::path& file, int count, bool bodies) {
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        children.push_back(
            {{"name", "Prop" + std::to_string(i)},
             // The resting pieces lie apart, where the props never reach.
             {"position", {(i % 50) * 0.25 + (bodies ? 0 : 100), 2 + (i / 50) * 0.25, 0}},
             {"layer", 13},
             {"components",
              {{{"type", "Sprite"}, {"shape", "circle"}, {"size", {0.2, 0.2}}, {"color", "#4aa3df"}},
               {{"type", "CircleCollider2D"}, {"radius", 0.1}}}}});
        if (bodies) children.back()["components"].push_back({{"type", "Rigidbody2D"}});
    }
    nlohmann::json tpl = {{"name", "Props"}, {"children", children}};
    std::ofstream(file) << tpl.dump();
}

// Prefabs/Props: `count` props with bodies; Prefabs/Still: the same without, a scene's
// resting pieces, which cost nothing a step.
fs::path writeTemplate(int count) {
    fs::path dir = fs::temp_directory_path() /
                   ("ph_bench_props_" + std::to_string(::getpid()) + "_" + std::to_string(count));
    fs::create_directories(dir / "Prefabs");
    writeProps(dir / "Prefabs/Props.json", count, true);
    writeProps(dir / "Prefabs/Still.json", count, false);
    return dir;
}

// With restingOthers the scene's others are pieces without bodies, so what is left of a
// growth is the building itself rather than the caches a busy step leaves cold.
// What a physics step of many bodies does to the caches between two builds, without the bodies:
// the same bytes read, so what the next build pays for cold caches shows on its own.
void evictCaches() {
    static std::vector<char> junk(8u << 20);
    for (std::size_t i = 0; i < junk.size(); i += 64) junk[i] = static_cast<char>(junk[i] + 1);
    benchmark::DoNotOptimize(junk.data());
}

void Instantiate(benchmark::State& state, bool cold, bool restingOthers = false,
                 bool evicted = false) {
    const int count = static_cast<int>(state.range(0));
    fs::path dir = writeTemplate(count);
    {
        engine::Engine e(dir);
        engine::Physics physics(e);
        e.frame(1.0f / 60);
        if (engine::Object* warm = e.instantiate("Prefabs/Props")) e.destroy(*warm);
        e.frame(1.0f / 60);
        for (int i = 0; i < state.range(1); i += count)
            e.instantiate(restingOthers ? "Prefabs/Still" : "Prefabs/Props");
        e.frame(1.0f / 60);
        for (auto _ : state) {
            engine::Object* o = e.instantiate("Prefabs/Props");
            benchmark::DoNotOptimize(o);
            state.PauseTiming();
            if (!o) {
                state.SkipWithError("the template did not load");
                break;
            }
            e.destroy(*o);
            e.frame(1.0f / 60);
            if (cold) e.loader().clearCache();
            if (evicted) evictCaches();
            state.ResumeTiming();
        }
    }
    state.counters["perObject"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    fs::remove_all(dir);
}

// One level-like template replaced by the next, as a level ends and the next one starts:
// the old one destroyed, the new one built and given its first frame (the physics bodies are
// made there), with the same number of others in the scene throughout.
void Replace(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    fs::path dir = writeTemplate(count);
    {
        engine::Engine e(dir);
        engine::Physics physics(e);
        for (int i = 0; i < state.range(1); i += count) e.instantiate("Prefabs/Still");
        engine::Object* current = e.instantiate("Prefabs/Props");
        e.frame(1.0f / 60);
        for (auto _ : state) {
            if (!current) {
                state.SkipWithError("the template did not load");
                break;
            }
            e.destroy(*current);
            e.frame(1.0f / 60);
            current = e.instantiate("Prefabs/Props");
            e.frame(1.0f / 60);
        }
    }
    state.counters["perObject"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(Replace)->Name("Instantiate/LevelLikeObjects/Replace")
    ->Args({100, 0})->Args({100, 2000})->Args({500, 0})->Args({500, 2000})->Args({2000, 0})
    ->Args({2000, 2000})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Instantiate, LevelLikeObjects/Warm, false)
    ->Args({100, 0})->Args({100, 2000})->Args({500, 0})->Args({2000, 0})->Args({500, 2000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Instantiate, LevelLikeObjects/WarmBesideResting, false, true)
    ->Args({100, 0})->Args({100, 2000})->Args({500, 2000})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Instantiate, LevelLikeObjects/WarmAfterEviction, false, false, true)
    ->Args({100, 0})->Args({500, 0})->Args({2000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Instantiate, LevelLikeObjects/Cold, true)
    ->Args({500, 0})->Unit(benchmark::kMillisecond);
