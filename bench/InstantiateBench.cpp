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

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace fs = std::filesystem;

namespace {

fs::path writeTemplate(int count) {
    fs::path dir = fs::temp_directory_path() /
                   ("ph_bench_props_" + std::to_string(::getpid()) + "_" + std::to_string(count));
    fs::create_directories(dir / "Prefabs");
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        children.push_back(
            {{"name", "Prop" + std::to_string(i)},
             {"position", {(i % 50) * 0.25, 2 + (i / 50) * 0.25, 0}},
             {"layer", 13},
             {"components",
              {{{"type", "Sprite"}, {"shape", "circle"}, {"size", {0.2, 0.2}}, {"color", "#4aa3df"}},
               {{"type", "CircleCollider2D"}, {"radius", 0.1}},
               {{"type", "Rigidbody2D"}}}}});
    }
    nlohmann::json tpl = {{"name", "Props"}, {"children", children}};
    std::ofstream(dir / "Prefabs/Props.json") << tpl.dump();
    return dir;
}

void Instantiate(benchmark::State& state, bool cold) {
    const int count = static_cast<int>(state.range(0));
    fs::path dir = writeTemplate(count);
    {
        engine::Engine e(dir);
        engine::Physics physics(e);
        e.frame(1.0f / 60);
        if (engine::Object* warm = e.instantiate("Prefabs/Props")) e.destroy(*warm);
        e.frame(1.0f / 60);
        for (int i = 0; i < state.range(1); i += count) e.instantiate("Prefabs/Props");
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
            state.ResumeTiming();
        }
    }
    state.counters["perObject"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK_CAPTURE(Instantiate, LevelLikeObjects/Warm, false)
    ->Args({100, 0})->Args({500, 0})->Args({2000, 0})->Args({500, 2000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Instantiate, LevelLikeObjects/Cold, true)
    ->Args({500, 0})->Unit(benchmark::kMillisecond);
