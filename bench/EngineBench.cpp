// The engine's own cost: a frame of many objects, and building a large template.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace {

// Does one addition and one comparison a frame. The first benchmark uses it as its mass of
// components, the second as the component its template names.
class Spinner : public engine::Component {
public:
    float speed = 90;
    void onFrame() override {
        angle += speed * engine().time().deltaTime();
        // A single subtraction is enough because a step stays far below a full turn: speed 90 adds
        // 1.5 a frame at 1/60 s, and the template's fastest, 499, about 8.3.
        if (angle >= 360) angle -= 360;
    }
    float angle = 0;
};

class Ticker : public engine::Component {
public:
    int ticks = 0;
    void onFirstFrame() override { startRoutine(loop()); }
    // Never returns. It wakes after 0.05 s, about every third frame at 1/60 s, so most frames only
    // find it waiting.
    engine::Routine loop() {
        for (;;) {
            co_await engine::WaitSeconds{0.05f};
            ++ticks;
        }
    }
};

}  // namespace

// The name here is the key the template's JSON uses to set each piece's speed.
PH_COMPONENT(Spinner) {
    t.field("speed", &Spinner::speed);
}
PH_COMPONENT(Ticker) {}

static void BM_FrameOf10000ObjectsAnd100Routines(benchmark::State& state) {
    engine::Engine e;
    engine::Object& root = e.createObject("Root");
    for (int i = 0; i < 10000; ++i)
        e.createObject("S" + std::to_string(i), &root).addComponent<Spinner>();
    for (int i = 0; i < 100; ++i) e.createObject("T" + std::to_string(i)).addComponent<Ticker>();
    // Runs untimed so that onFirstFrame, which starts the routines, stays out of the measured
    // frames.
    e.frame(1.0f / 60);
    for (auto _ : state) e.frame(1.0f / 60);
    state.counters["routines"] = static_cast<double>(e.routines().count());
}
BENCHMARK(BM_FrameOf10000ObjectsAnd100Routines)->Unit(benchmark::kMicrosecond);

static void BM_Instantiate500ObjectTemplate(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("ph_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Prefabs");
    nlohmann::json tpl = {{"name", "Big"}, {"children", nlohmann::json::array()}};
    for (int i = 0; i < 500; ++i)
        tpl["children"].push_back({{"name", "Piece" + std::to_string(i)},
                                   {"position", {i * 0.1, 0, 0}},
                                   {"components", {{{"type", "Spinner"}, {"speed", i}}}}});
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // engine reads it.
    std::ofstream(dir / "Prefabs/Big.json") << tpl.dump();
    engine::Engine e(dir);
    e.destroy(*e.instantiate("Prefabs/Big"));  // warm the parse cache
    e.frame(1.0f / 60);
    for (auto _ : state) {
        engine::Object* o = e.instantiate("Prefabs/Big");
        benchmark::DoNotOptimize(o);
        // Clearing up is untimed, and the frame after destroy lets the old objects go before the
        // next build.
        state.PauseTiming();
        e.destroy(*o);
        e.frame(1.0f / 60);
        state.ResumeTiming();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_Instantiate500ObjectTemplate)->Unit(benchmark::kMicrosecond);
