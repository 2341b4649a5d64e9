/*
 * Checks a mover that carries an object from target to target, one leg a second, once or in a
 * loop. The fixture makes the prop its own carrier and lays out three targets, and each test
 * starts the path and samples the prop as legs end. Both the tween system and the targets must
 * exist while the path runs, and a path whose first target is gone does not start.
 */
#include "game/puzzle/MoveObjectInPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Tweens.h"
#include "game/puzzle/MoveObjectData.h"
#include "game/puzzle/TimedSwitchRig.h"

namespace {

using engine::Vec3;

// A prop carried round three points a second apart.
class MoveObjectInPathTest : public TimedSwitchRig {
protected:
    MoveObjectInPathTest() {
        prop = &object("Prop");
        mover = prop->addComponent<MoveObjectInPath>();
        mover->moveItem = prop;
        for (int i = 0; i < 3; ++i) {
            engine::Object& t = object(("T" + std::to_string(i)).c_str());
            // Targets 0, 1 and 2 lie at x = 1, 2 and 3 and are turned by 30, 60 and 90 degrees, so
            // a position or an angle tells which one was reached.
            t.transform().setLocalPosition({static_cast<float>(i + 1), 0, 0});
            t.transform().setEulerAngles({0, 0, 30.0f * (i + 1)});
            path.emplace_back(&t);
        }
    }
    // Where the prop is at the end of each of the next n legs.
    std::vector<float> legs(int n) {
        std::vector<float> xs;
        for (int i = 0; i < n; ++i) {
            seconds(1);
            xs.push_back(prop->transform().position().x);
        }
        return xs;
    }

    // Built from the base fixture's engine before the constructor body runs, so tweens are
    // available before a path can start.
    engine::Tweens tweens{e};
    engine::Object* prop = nullptr;
    MoveObjectInPath* mover = nullptr;
    std::vector<engine::Ref<engine::Object>> path;
};

TEST_F(MoveObjectInPathTest, APathVisitsItsTargetsInTurnAndLoopsWhenAsked) {
    struct Case {
        bool loop;
        std::vector<float> xs;
    } cases[] = {
        {false, {1, 2, 3, 3, 3}},
        {true, {1, 2, 3, 1, 2}},
    };
    // Five legs run past the three targets: without a loop the prop rests at 3, with one it
    // returns to 1 and then 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        prop->transform().setPosition({0, 0, 0});
        mover->isLoop = c.loop;
        mover->StartMoving(path);
        frames(1);  // legs start on the frame after the call
        std::vector<float> xs = legs(5);
        for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 0.05f) << i;
        // Ends any leg still running, so that it cannot move the prop after the next case has
        // placed it.
        tweens.stopAll(*prop);
    }
}

TEST_F(MoveObjectInPathTest, OnlyTheFirstLegTurnsTheProp) {
    mover->isRotate = true;
    mover->StartMoving(path);
    frames(1);
    seconds(1);
    EXPECT_NEAR(prop->transform().eulerAngles().z, 30.0f, 0.5f);
    // Two more legs lead to targets turned by 60 and 90 degrees, yet the angle stays at the first
    // one's 30.
    seconds(2);
    EXPECT_NEAR(prop->transform().eulerAngles().z, 30.0f, 0.5f);
}

TEST_F(MoveObjectInPathTest, AnEmptyOrVanishedPathLeavesThePropWhereItIs) {
    prop->transform().setPosition({7, 7, 0});
    mover->StartMoving({});
    seconds(1);
    EXPECT_EQ(prop->transform().position(), (Vec3{7, 7, 0}));
    EXPECT_EQ(tweens.count(*prop), 0u);

    // Only the first target is destroyed and the other two remain, yet the whole path is given up
    // instead of starting at the second.
    e.destroy(*path[0]);
    frames(1);
    mover->StartMoving(path);
    seconds(1);
    EXPECT_EQ(prop->transform().position(), (Vec3{7, 7, 0}));
}

TEST_F(MoveObjectInPathTest, PathDataStartsThePathOnItsFirstFrame) {
    auto* data = object("Data").addComponent<MoveObjectData>();
    data->obj = mover;
    data->path = path;
    // One frame for the data component to start the path and one for the first leg to begin.
    frames(2);
    seconds(1);
    EXPECT_NEAR(prop->transform().position().x, 1.0f, 0.05f);
}

}  // namespace
