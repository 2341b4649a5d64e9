/*
 * Checks that a pressed key counts as down for exactly one frame, the one after the press, in
 * either letter case. A component inside the engine notes the key state during each frame, while
 * the tests ask again from outside between frames. Keyboard is static and shared by all engines,
 * so a leftover press could reach a later test.
 */
#include "engine/input/Keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/ScopedGlobals.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

using engine::Keyboard;

namespace {

// Notes, every frame, whether H is down; may press keys itself.
class KeyWatcher : public engine::Component {
public:
    std::vector<bool> down;
    bool pressG = false;
    void onFrame() override {
        down.push_back(Keyboard::keyDownThisFrame('h'));
        if (pressG) {
            // Presses from inside a running frame, and only once, as the flag is cleared right
            // after.
            Keyboard::pressKey('G');
            pressG = false;
        }
    }
};

class KeyboardTest : public ::testing::Test {
protected:
    ScopedGlobals globals_;
    KeyboardTest() {
        watcher = e.createObject("Watcher").addComponent<KeyWatcher>();
        // This frame already adds one false to the watcher's list.
        e.frame(1.0f / 60);
    }

    engine::Engine e;
    KeyWatcher* watcher = nullptr;
};

TEST_F(KeyboardTest, APressIsDownForTheWholeNextFrameOnlyWhateverTheCase) {
    Keyboard::pressKey('H');
    e.frame(1.0f / 60);
    EXPECT_TRUE(Keyboard::keyDownThisFrame('h'));  // still that frame
    e.frame(1.0f / 60);
    // The first false comes from the frame in the constructor, then the press shows for one frame
    // and is gone.
    EXPECT_EQ(watcher->down, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(Keyboard::keyDownThisFrame('H'));
}

TEST_F(KeyboardTest, APressDuringAFrameCountsForTheNextOne) {
    watcher->pressG = true;
    e.frame(1.0f / 60);
    EXPECT_FALSE(Keyboard::keyDownThisFrame('g'));
    e.frame(1.0f / 60);
    EXPECT_TRUE(Keyboard::keyDownThisFrame('g'));
    EXPECT_FALSE(Keyboard::keyDownThisFrame('h'));
}

// The old engine has run 5 frames, so its press belongs to a sixth that never comes. The new
// engine runs 6, enough for a remembered frame number to match by mistake.
TEST(Keyboard, APressFromAnEarlierEngineDoesNotLeakIntoANewOne) {
    Keyboard::clear();
    {
        engine::Engine old;
        for (int i = 0; i < 5; ++i) old.frame(1.0f / 60);
        Keyboard::pressKey('h');
    }
    engine::Engine fresh;
    for (int i = 0; i < 6; ++i) {
        fresh.frame(1.0f / 60);
        EXPECT_FALSE(Keyboard::keyDownThisFrame('h')) << i;
    }
}

}  // namespace
