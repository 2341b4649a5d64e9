/*
 * Checks the orthographic camera: converting between pixels and world positions, and choosing the
 * main camera among several. Cameras are built by one fixture helper inside a real Engine, and the
 * conversions read the global Screen size, which the first test changes for each case.
 */
#include "engine/draw/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/device/Screen.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    // The screen size is shared by the whole process, so it goes back to the default for later
    // tests.
    void TearDown() override { Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
    Camera& camera(const std::string& name, Vec3 at, float size, bool main) {
        Object& o = e.createObject(name);
        o.transform().setPosition(at);
        if (main) o.setTag(Camera::kMainCameraTag);
        auto* c = o.addComponent<Camera>();
        c->orthographicSize = size;
        return *c;
    }
    Engine e;
};

TEST_F(CameraTest, ScreenAndWorldConvertBothWays) {
    struct Case {
        int width, height;
        Vec3 at;
        float size;
    };
    const Case cases[] = {
        {1080, 1920, {0, 0, -10}, 5},
        {1080, 2340, {0, 0.8f, -10}, 6.7f},
        {720, 1280, {-3.5f, 12, 0}, 2},
    };
    for (const Case& c : cases) {
        Screen::setSize(c.width, c.height);
        Camera& cam = camera("Cam", c.at, c.size, false);
        // The middle of the screen is where the camera stands; the top edge is size above.
        Vec3 middle = cam.screenToWorld({c.width / 2.0f, c.height / 2.0f});
        EXPECT_NEAR(middle.x, c.at.x, 1e-4f);
        EXPECT_NEAR(middle.y, c.at.y, 1e-4f);
        // The screen size, read as a pixel position, is the top right corner. The second argument
        // is the z the result should have.
        Vec3 topRight = cam.screenToWorld(Screen::size(), 3);
        EXPECT_NEAR(topRight.y, c.at.y + c.size, 1e-4f);
        // The half width follows from the aspect ratio: size 5 on 1080 x 1920 reaches 5 * 1080 /
        // 1920 = 2.8125 to the right.
        EXPECT_NEAR(topRight.x, c.at.x + c.size * c.width / c.height, 1e-4f);
        EXPECT_FLOAT_EQ(topRight.z, 3);
        for (Vec2 px : {Vec2{0, 0}, Vec2{123, 456}, Vec2{c.width - 1.0f, 7}}) {
            Vec2 back = cam.worldToScreen(cam.screenToWorld(px));
            EXPECT_NEAR(back.x, px.x, 1e-2f);
            EXPECT_NEAR(back.y, px.y, 1e-2f);
        }
        e.destroy(cam.object());
        // Gives the engine a frame to finish the removal before the next case adds a camera of the
        // same name.
        e.frame(1.0f / 60);
    }
}

TEST_F(CameraTest, MainCameraIsTheActiveOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(e), nullptr);
    Camera& effects = camera("Effects", {}, 5, false);
    // The highest depth of the three, yet this camera is not chosen below, since it lacks the tag.
    effects.depth = 2;
    Camera& first = camera("First", {}, 5, true);
    Camera& second = camera("Second", {}, 5, true);
    second.depth = -1;
    EXPECT_EQ(Camera::main(e), &first);
    first.object().setActive(false);
    EXPECT_EQ(Camera::main(e), &second);
    // Switching off the component alone counts as much as switching off the whole object did for
    // the first camera.
    second.setEnabled(false);
    EXPECT_EQ(Camera::main(e), nullptr);
    second.setEnabled(true);
    first.object().setActive(true);
    // Sorted by rising depth, not by creation: -1 comes first and 2 last, with the untouched
    // default between them.
    EXPECT_EQ(Camera::allByDepth(e), (std::vector<Camera*>{&second, &first, &effects}));
}

}  // namespace
