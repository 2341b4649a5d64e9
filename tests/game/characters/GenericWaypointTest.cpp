/*
 * Checks a prop that moves along a list of points in one-second steps while setting an animator's
 * State, and a second component that replaces the list midway. Tests build a route, attach it to
 * the prop and run one frame to start it. They then sample position and state every 60 frames and
 * compare them with a table. The swap tests add an inactive swapper and switch it on at a chosen
 * moment.
 */
#include "game/characters/GenericWaypoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/characters/UpdateNewWaypoints.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Animators.h"
#include "engine/core/Engine.h"
#include "engine/anim/Tweens.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// A prop on a route of points along x, and a figure whose "State" follows it.
class GenericWaypointTest : public ::testing::Test {
protected:
    GenericWaypointTest() : e(PH_SOURCE_DATA_DIR) {
        figure = e.createObject("Figure").addComponent<Animator>();
        figure->setController("Animators/Character");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kFrame);
    }
    // Numbers the states upward from firstState: route({1, 2, 3}, 1) gives states 1, 2 and 3, so a
    // state tells which point it belongs to.
    std::vector<Waypoints> route(const std::vector<float>& xs, int firstState) {
        std::vector<Waypoints> points;
        for (float px : xs) {
            Object& p = e.createObject("P" + std::to_string(++made_));
            p.transform().setLocalPosition({px, 0, 0});
            points.push_back({&p, firstState++});
        }
        return points;
    }
    // Fills the fields before any frame runs with the component; the test's next frame starts the
    // route.
    GenericWaypoint& prop(std::vector<Waypoints> points, bool loop) {
        Object& o = e.createObject("Prop");
        auto* g = o.addComponent<GenericWaypoint>();
        g->gameObjects = {&figure->object()};
        g->waypoints = std::move(points);
        g->shouldmoveinloop = loop;
        return *g;
    }
    struct Seen {
        float x;
        int state;
    };
    // Where the prop is and what the figure shows at the end of each move.
    std::vector<Seen> eachMove(const GenericWaypoint& g, int moves) {
        std::vector<Seen> seen;
        for (int i = 0; i < moves; ++i) {
            // One move lasts 60 frames, so after the starting frame the samples fall at the move
            // boundaries.
            frames(60);
            seen.push_back({g.transform().position().x, figure->GetInteger("State")});
        }
        return seen;
    }
    static void expectSeen(const std::vector<Seen>& seen, const std::vector<Seen>& expected) {
        // A fatal check, because the loop below indexes both lists by the same counter.
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_NEAR(seen[i].x, expected[i].x, 1e-3f) << "move " << i;
            EXPECT_EQ(seen[i].state, expected[i].state) << "move " << i;
        }
    }

    Engine e;
    Tweens tweens{e};
    Animators animators{e};
    Animator* figure = nullptr;

private:
    int made_ = 0;
};

// After each move the figure already shows the state of the point headed for next.
TEST_F(GenericWaypointTest, LoopVisitsTheFirstPointTwiceEachLap) {
    GenericWaypoint& g = prop(route({1, 2, 3}, 1), true);
    frames(1);
    EXPECT_EQ(figure->GetInteger("State"), 1);
    // Three points make a lap of four moves, to x 1, 1, 2 and 3. The first arrival leaves State at
    // 1 because the same point comes next; the second sets it to 2.
    expectSeen(eachMove(g, 7), {{1, 1}, {1, 2}, {2, 3}, {3, 1}, {1, 1}, {1, 2}, {2, 3}});
}

TEST_F(GenericWaypointTest, OnePointLoopStaysAndKeepsResettingState) {
    GenericWaypoint& g = prop(route({2}, 5), true);
    frames(1);
    for (int lap = 0; lap < 3; ++lap) {
        frames(60);
        EXPECT_NEAR(g.transform().position().x, 2, 1e-3f);
        EXPECT_EQ(figure->GetInteger("State"), 5);
        // A live tween shows that the loop goes on although the prop has nowhere else to go.
        EXPECT_GE(tweens.count(g.object()), 1u);
        // Cleared so that the next lap passes only if the state is written again.
        figure->SetInteger("State", 0);
    }
}

TEST_F(GenericWaypointTest, WithoutLoopMakesTwoMovesThenStays) {
    GenericWaypoint& g = prop(route({1, 2}, 1), false);
    frames(1);
    // Both moves go to the first point, so x 2 is never reached and the state stays 1. The last
    // two samples show that nothing follows.
    expectSeen(eachMove(g, 4), {{1, 1}, {1, 1}, {1, 1}, {1, 1}});
    EXPECT_TRUE(g.moveonetime);
    EXPECT_EQ(tweens.count(g.object()), 0u);
}

TEST_F(GenericWaypointTest, TurnsToEachPointsRotation) {
    std::vector<Waypoints> points = route({1, 2}, 1);
    points[0].transform->transform().setLocalEulerAngles({0, 0, 45});
    GenericWaypoint& g = prop(points, true);
    // One frame to start and 60 for the first move, which ends at the point turned by 45 degrees.
    frames(61);
    EXPECT_LE(Quat::angle(g.transform().rotation(), Quat::euler(0, 0, 45)), 0.01f);
}

class UpdateNewWaypointsTest : public GenericWaypointTest {
protected:
    UpdateNewWaypoints& swapper(GenericWaypoint& g, std::vector<Waypoints> points, bool loop) {
        Object& o = e.createObject("Swap");
        // Inactive, so the swap waits until the test switches the object on.
        o.setActive(false);
        auto* u = o.addComponent<UpdateNewWaypoints>();
        u->ObjecttoMove = &g.object();
        u->children = std::move(points);
        u->shouldmoveinloop = loop;
        return *u;
    }
};

TEST_F(UpdateNewWaypointsTest, LoopingSwapStartsAtTheNewFirstPointWithoutTheDoubleVisit) {
    GenericWaypoint& g = prop(route({1, 2}, 1), true);
    UpdateNewWaypoints& u = swapper(g, route({-1, -2, -3}, 10), true);
    frames(90);  // halfway through the old route's second move
    u.object().setActive(true);
    frames(1);
    EXPECT_EQ(u.waypoint.get(), &g);
    EXPECT_EQ(figure->GetInteger("State"), 10);
    // The first move already ends with state 11, so the new first point is visited once. From the
    // next lap on it is visited twice again, as the rows with 10 and then 11 at x -1 show.
    expectSeen(eachMove(g, 5), {{-1, 11}, {-2, 12}, {-3, 10}, {-1, 10}, {-1, 11}});
}

TEST_F(UpdateNewWaypointsTest, RouteThatMadeItsOneMoveIgnoresTheSwap) {
    GenericWaypoint& g = prop(route({1, 2}, 1), false);
    UpdateNewWaypoints& u = swapper(g, route({-1, -2}, 10), true);
    // The starting frame and both moves of 60 frames, so the route is over when the swap arrives.
    frames(121);
    u.object().setActive(true);
    frames(120);
    EXPECT_NEAR(g.transform().position().x, 1, 1e-3f);
    // Even a looping replacement route starts no tween on a finished prop.
    EXPECT_EQ(tweens.count(g.object()), 0u);
}

}  // namespace
