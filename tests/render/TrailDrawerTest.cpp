#include "render/TrailDrawer.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/draw/Camera.h"
#include "engine/draw/TrailRenderer.h"
#include "render/Renderer.h"

using namespace engine;

namespace {

int redness(const SDL_Surface& s, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch;
    std::uint8_t r, g, b;
    SDL_GetRGB(reinterpret_cast<const std::uint32_t*>(row)[x], s.format, &r, &g, &b);
    return r - b;
}

// A red trail crossing a blue sky, 40 pixels a world unit: solid behind the
// object, thinning and fading towards its oldest end, and gone after a jump.
TEST(TrailDrawer, TheRibbonFadesBehindTheObjectAndAJumpLeavesNone) {
    Screen::setSize(200, 400);
    Engine e;
    Object& cam = e.createObject("Main Camera");
    cam.setTag(Camera::kMainCameraTag);
    cam.transform().setPosition({0, 0, -10});
    auto* camera = cam.addComponent<Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = *Color::parse("#0000ff");
    Object& dart = e.createObject("Dart");
    auto* trail = dart.addComponent<TrailRenderer>();
    trail->time = 1;
    trail->startWidth = 0.5f;
    trail->endWidth = 0;
    trail->color = *Color::parse("#ff0000");
    for (int i = 0; i <= 60; ++i) {  // from x = -2 to x = 2 in a second
        dart.transform().setPosition({-2 + 4 * static_cast<float>(i) / 60, 0, 0});
        e.frame(1.0f / 60);
    }
    auto s = Renderer::renderToSurface(e, 200, 400);
    ASSERT_TRUE(s);
    EXPECT_GT(redness(*s, 100 + 70, 200), 200);   // just behind the dart: solid
    EXPECT_LT(redness(*s, 100 - 70, 200), 100);   // near the old end: mostly faded
    EXPECT_LT(redness(*s, 100 + 70, 200 + 12), 0);  // beside it: sky

    trail->setEnabled(false);
    dart.transform().setPosition({2, 3, 0});
    trail->setEnabled(true);
    e.frame(1.0f / 60);
    s = Renderer::renderToSurface(e, 200, 400);
    EXPECT_LT(redness(*s, 100 + 70, 200), 0);
    Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

}  // namespace
