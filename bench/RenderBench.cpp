// The software renderer's cost per frame at the phone's full 1080 x 1920.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <random>

#include "engine/draw/Camera.h"
#include "render/CharacterFigure.h"
#include "engine/core/Engine.h"
#include "engine/device/Screen.h"
#include "engine/draw/Sprite.h"
#include "render/Renderer.h"

using namespace engine;

namespace {

// At orthographicSize 10 the view is 20 units high, so 1920 pixels give 96 per unit and 1080
// pixels span 11.25 units.
constexpr int kWidth = 1080, kHeight = 1920;

// Members are built in the order declared: the surface first, then the SDL renderer that draws
// into it, then the Renderer that takes that pointer. Reordering them would pass on a pointer that
// is not yet set. The destructor body runs before the members go, so the SDL renderer is destroyed
// while its surface still exists.
struct Scene {
    Engine e;
    Renderer::SurfacePtr surface{
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888)};
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    Renderer renderer{sdl};

    Scene() {
        Screen::setSize(kWidth, kHeight);
        Object& cam = e.createObject("Main Camera");
        cam.setTag(Camera::kMainCameraTag);
        cam.transform().setPosition({0, 0, -10});
        cam.addComponent<Camera>()->orthographicSize = 10;
    }
    ~Scene() { SDL_DestroyRenderer(sdl); }

    // Water drops of radius 0.1, about 19 pixels across, spread over the view.
    void particles(int n, float alpha, bool turned) {
        // The fixed seed repeats the same layout on every run, so the opaque and half-transparent
        // cases draw circles in the same places. The turned case draws an extra random number per
        // circle, so its positions differ from the second circle on.
        std::mt19937 rng(7);
        // Half the view is 5.625 by 10 units, so a circle centred at 5.5 reaches 5.6 and still
        // lies wholly inside.
        std::uniform_real_distribution<float> x(-5.5f, 5.5f), y(-9.5f, 9.5f), a(0, 360);
        for (int i = 0; i < n; ++i) {
            Object& o = e.createObject("Drop");
            o.transform().setPosition({x(rng), y(rng), 0});
            if (turned) o.transform().setEulerAngles({0, 0, a(rng)});
            auto* s = o.addComponent<Sprite>();
            s->shape = SpriteShape::circle;
            s->size = {0.2f, 0.2f};
            s->color = {0.2f, 0.5f, 1, alpha};
        }
    }
};

void run(benchmark::State& state, Scene& s) {
    // The scene is built by the caller before this loop, so only drawing and presenting are timed.
    for (auto _ : state) {
        s.renderer.draw(s.e, kWidth, kHeight);
        SDL_RenderPresent(s.sdl);
    }
    state.counters["drawn"] = s.renderer.stats().drawables;
}

void BM_OpaqueCircles(benchmark::State& state) {
    Scene s;
    s.particles(static_cast<int>(state.range(0)), 1, false);
    run(state, s);
}
BENCHMARK(BM_OpaqueCircles)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_OpaqueCirclesTurnedByPhysics(benchmark::State& state) {
    Scene s;
    s.particles(static_cast<int>(state.range(0)), 1, true);
    run(state, s);
}
BENCHMARK(BM_OpaqueCirclesTurnedByPhysics)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_HalfTransparentCircles(benchmark::State& state) {
    Scene s;
    s.particles(static_cast<int>(state.range(0)), 0.5f, false);
    run(state, s);
}
BENCHMARK(BM_HalfTransparentCircles)->Arg(2000)->Unit(benchmark::kMillisecond);

// With just a camera in the scene, this gives the fixed cost of a frame to compare the other cases
// against.
void BM_EmptyFrame(benchmark::State& state) {
    Scene s;
    run(state, s);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_SixFigures(benchmark::State& state) {
    Scene s;
    for (int i = 0; i < 6; ++i) {
        Object& o = s.e.createObject("Figure");
        // The figures stand 1.8 units apart, from -4.5 for the first to 4.5 for the sixth.
        o.transform().setPosition({-4.5f + 1.8f * static_cast<float>(i), -2, 0});
        auto* f = o.addComponent<CharacterFigure>();
        f->style = static_cast<FigureStyle>(i);
        f->state = "walk";
    }
    run(state, s);
}
BENCHMARK(BM_SixFigures)->Unit(benchmark::kMillisecond);

}  // namespace
