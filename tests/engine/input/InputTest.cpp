/*
 * Checks how Input hands pointer and back key events to the interface and the scene. The push
 * methods only queue an event; the next engine frame delivers it, so the tests push, run a frame
 * and then look. Probes on a pin and on the wall behind it record what each collider hears.
 * Whoever takes a press keeps that touch until its release.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "support/ContactProbe.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/draw/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

using Seen = std::vector<std::string>;

// A pin in front of a wall, seen through the main camera on a 1080 x 1920 screen.
class InputTest : public ::testing::Test {
protected:
    // The pin covers x from -1.5 to 1.5 and y from -0.25 to 0.25; the wall reaches 3 each way and
    // stands one unit farther from the camera. A point such as (1, 0) therefore lies on both, and
    // (0, -2) on the wall alone.
    InputTest() {
        Object& cam = e.createObject("Camera");
        cam.setTag(Camera::kMainCameraTag);
        cam.transform().setPosition({0, 0, -10});
        camera = cam.addComponent<Camera>();
        Object& p = e.createObject("Pin");
        p.addComponent<BoxCollider2D>()->size = {3, 0.5f};
        pin = p.addComponent<ContactProbe>();
        Object& w = e.createObject("Wall");
        w.transform().setPosition({0, 0, 1});
        w.addComponent<BoxCollider>()->size = {6, 6, 1};
        wall = w.addComponent<ContactProbe>();
    }
    // Lets the tests name places in world units while Input gets the pixels it expects.
    Vec2 at(Vec2 world) const { return camera->worldToScreen({world.x, world.y, 0}); }
    void frame() { e.frame(1.0f / 60); }

    // Must stay ahead of physics and input, which are built from it: members are made in this
    // order and destroyed in reverse.
    Engine e;
    Physics physics{e};
    Input input{e};
    Camera* camera = nullptr;
    ContactProbe* pin = nullptr;
    ContactProbe* wall = nullptr;
};

TEST_F(InputTest, TheTopmostColliderTakesThePressAndKeepsTheTouchWhereverItGoes) {
    input.pushPointerPressed(at({1, 0}));
    frame();
    EXPECT_EQ(pin->seen, (Seen{"pressed"}));
    EXPECT_TRUE(input.pointerDown());
    EXPECT_TRUE(input.pointerPressedThisFrame());
    EXPECT_EQ(input.pressedCollider(), pin->object().getComponent<Collider>());
    EXPECT_NEAR(pin->pointer[0].world.x, 1, 0.01f);
    EXPECT_EQ(pin->pointer[0].collider, input.pressedCollider());

    // Off the pin and over the wall: the pin still gets the drags, one a frame.
    input.pushPointerMoved(at({2, 2}));
    frame();
    input.pushPointerMoved(at({2.5f, 2.5f}));
    frame();
    // Nothing was pushed for this frame, yet a held touch still sends a drag, with no movement.
    frame();
    EXPECT_FALSE(input.pointerPressedThisFrame());
    input.pushPointerReleased(at({2.5f, 2.5f}));
    frame();
    EXPECT_EQ(pin->seen, (Seen{"pressed", "dragged", "dragged", "dragged", "released"}));
    EXPECT_TRUE(wall->seen.empty());
    // Entry 0 is the press at y 0 and entry 1 the drag to y 2, so the delta is 2. Entry 3 is the
    // frame without a move, and entry 4 the release.
    EXPECT_NEAR(pin->pointer[1].worldDelta.y, 2, 0.01f);
    EXPECT_NEAR(pin->pointer[3].worldDelta.y, 0, 0.01f);
    EXPECT_NEAR(pin->pointer[4].world.y, 2.5f, 0.01f);
    EXPECT_FALSE(input.pointerDown());
    EXPECT_TRUE(input.pointerReleasedThisFrame());
    EXPECT_EQ(input.pressedCollider(), nullptr);

    // With the pin switched off the wall behind it is the topmost.
    pin->object().setActive(false);
    input.pushPointerPressed(at({1, 0}));
    // Press and release are queued together and both arrive in the one frame, in order.
    input.pushPointerReleased(at({1, 0}));
    frame();
    EXPECT_EQ(wall->seen, (Seen{"pressed", "released"}));
    EXPECT_FLOAT_EQ(wall->pointer[0].world.z, 1);
}

TEST_F(InputTest, TheInterfaceIsServedFirstAndKeepsWhatItTakes) {
    std::vector<std::pair<PointerPhase, Vec2>> ui;
    // The interface covers the upper half of the screen.
    input.setUiHandler([&](PointerPhase phase, Vec2 screen) {
        ui.emplace_back(phase, screen);
        // Returning true on the press claims the touch. Row 960 is the middle of the screen, world
        // y 0, so a point exactly there is not claimed.
        return screen.y > 960;
    });
    input.setUiHitTest([](Vec2 screen) { return screen.y > 960; });

    input.pushPointerPressed(at({0, 1}));
    frame();
    EXPECT_TRUE(input.isPointerOverUi());
    input.pushPointerMoved(at({0, 0}));
    frame();
    // This follows the pointer's present place, not the owner of the touch, which is still the
    // interface.
    EXPECT_FALSE(input.isPointerOverUi());
    input.pushPointerReleased(at({0, 0}));
    frame();
    ASSERT_EQ(ui.size(), 3u);
    EXPECT_EQ(ui[0].first, PointerPhase::Pressed);
    EXPECT_EQ(ui[1].first, PointerPhase::Dragged);
    EXPECT_EQ(ui[2].first, PointerPhase::Released);
    // The handler returned false for the drag and the release at y 0, yet the scene heard nothing:
    // the press alone settles the owner.
    EXPECT_TRUE(pin->seen.empty());
    EXPECT_TRUE(wall->seen.empty());

    // Below the interface the scene gets the touch; the interface was only asked.
    ui.clear();
    input.pushPointerPressed(at({0, -2}));
    frame();
    // Released over the interface half, but the wall took the press and so gets the release; the
    // handler is not asked again.
    input.pushPointerReleased(at({0, 2}));
    frame();
    ASSERT_EQ(ui.size(), 1u);
    EXPECT_EQ(ui[0].first, PointerPhase::Pressed);
    EXPECT_EQ(wall->seen, (Seen{"pressed", "released"}));
}

TEST_F(InputTest, ATouchSurvivesItsColliderGoing) {
    input.pushPointerPressed(at({0, 0}));
    frame();
    // The pin goes while it holds the touch. The release must then reach nobody, rather than pass
    // to the wall behind.
    e.destroy(pin->object());
    frame();
    input.pushPointerReleased(at({0, 0}));
    frame();
    EXPECT_EQ(input.pressedCollider(), nullptr);
    EXPECT_TRUE(wall->seen.empty());

    // Nothing under the pointer: nobody hears it, yet the pointer is down.
    input.pushPointerPressed(at({4, 4}));
    frame();
    EXPECT_TRUE(input.pointerDown());
    EXPECT_EQ(input.pressedCollider(), nullptr);
}

TEST_F(InputTest, BackKeyShowsForOneFrameAndCallsListenersOncePerPress) {
    int calls = 0;
    input.onBackKey.addListener([&] { ++calls; });
    frame();
    EXPECT_FALSE(input.backKeyPressed());
    input.pushBackKey();
    // The press is only queued so far; it shows once a frame has run.
    EXPECT_FALSE(input.backKeyPressed());
    frame();
    EXPECT_TRUE(input.backKeyPressed());
    EXPECT_EQ(calls, 1);
    // Hides the press for the rest of this frame; the listener has already been called.
    input.consumeBackKey();
    EXPECT_FALSE(input.backKeyPressed());
    frame();
    EXPECT_EQ(calls, 1);
    input.pushBackKey();
    // Two presses before one frame are not merged: the count goes from 1 to 3, though
    // backKeyPressed can show only a single yes.
    input.pushBackKey();
    frame();
    EXPECT_EQ(calls, 3);
    frame();
    EXPECT_FALSE(input.backKeyPressed());
}

}  // namespace
