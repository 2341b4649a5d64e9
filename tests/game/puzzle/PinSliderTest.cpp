/*
 * Drives sliders with hand-made pointer events and checks how far they move, when they reach their
 * goal and what that does to carried characters, dependent sliders and pins, and a progress
 * widget. A slider rests at one end of its range and has its goal at the other. A test builds one
 * with slider(), moves it with drag(), then reads its height and state and the shared list of
 * reached names. Movement depends on the frame time, so the step counts in the tests are distances
 * as well: offset in pixels x 0.01 / 60 units a step.
 */
#include "game/puzzle/PinSlider.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Slider.h"
#include "game/level/LevelSpawner.h"
#include "game/level/References.h"
#include "game/puzzle/PinHandler.h"
#include "game/puzzle/TimedSwitchRig.h"

namespace {

using engine::Vec3;

// Sliders between heights 0 and 2 in a scene whose characters list holds Miss Grove.
class PinSliderTest : public TimedSwitchRig {
protected:
    // The teacher is the only character in the list, in its third slot, and starts under the room,
    // so tests can tell whether a ride has begun or ended by its parent. The frame runs before any
    // slider exists, so the frame counts in the tests begin with the slider's own first frame.
    PinSliderTest() {
        references = object("References").addComponent<References>();
        room = &object("Room");
        teacher = &object("Teacher");
        teacher->transform().setParent(&room->transform(), false);
        teacher->transform().setPosition({0.5f, 0.3f, 0});
        references->charactersList = {nullptr, nullptr, teacher};
        frames(1);
    }

    // Builds a slider at rest: at height 0 when the goal is the top, at 2 when it is the bottom.
    // The range and isMaxSuccess are set before restingEnd() is asked, because the answer depends
    // on them.
    PinSlider* slider(const std::string& name, bool goalTop, Characters carried = Characters::NONE,
                      PinState state = PinState::CLOSE) {
        engine::Object& o = object(name.c_str());
        auto* s = o.addComponent<PinSlider>();
        s->playerType = carried;
        s->dragSpeed = 0.01f;
        s->ydistanceMin = 0;
        s->ydistanceMax = 2;
        s->isMaxSuccess = goalTop;
        s->SliderState = state;
        o.transform().setPosition({1, s->restingEnd(), 0});
        s->onSliderReach.addListener([this, name] { reached.push_back(name); });
        s->onDragStart.addListener([this] { ++dragSteps; });
        return s;
    }
    static engine::PointerEvent at(float screenY) {
        engine::PointerEvent ev;
        ev.screen = {100, screenY};
        return ev;
    }
    // Finger down at 500 px, held `offset` pixels away for n frames, then up there.
    void drag(PinSlider* s, float offset, int n, bool lift = true) {
        s->onPointerPressed(at(500));
        for (int i = 0; i < n; ++i) {
            frames(1);
            // Reaching the goal disables the slider, so the loop stops sending events to it;
            // callers can therefore pass more frames than the distance needs.
            if (s->isActiveAndEnabled()) s->onPointerDragged(at(500 + offset));
        }
        if (lift && s->isActiveAndEnabled()) s->onPointerReleased(at(500 + offset));
    }
    static float height(const PinSlider* s) { return s->transform().position().y; }

    References* references = nullptr;
    engine::Object* room = nullptr;
    engine::Object* teacher = nullptr;
    std::vector<std::string> reached;
    // Counts onDragStart events, to show that a finished slider raises no more of them.
    int dragSteps = 0;
};

TEST_F(PinSliderTest, HoldingTheFingerAboveMovesAtTheOffsetAndStopsAtTheGoalOnce) {
    PinSlider* s = slider("Lift", true);
    drag(s, 100, 30, false);
    // 100 px x 0.01 x 1/60 s a step: half a unit in 30 steps, the depth set to 0.
    EXPECT_NEAR(height(s), 0.5f, 1e-4f);
    EXPECT_EQ(s->transform().position().z, 0);
    EXPECT_TRUE(reached.empty());

    // No frames run here, so each call moves by the last frame's time, 1/60 unit. The remaining
    // 1.5 units take about 90 of the 120 calls; the rest arrive at a finished slider and must not
    // report the goal again.
    for (int i = 0; i < 120; ++i) s->onPointerDragged(at(600));
    EXPECT_FLOAT_EQ(height(s), 2.0f);
    EXPECT_EQ(reached, std::vector<std::string>{"Lift"});
    EXPECT_TRUE(s->reachDest);
    EXPECT_FALSE(s->enabled());
    EXPECT_EQ(s->SliderState, PinState::OPEN);
    EXPECT_TRUE(s->playerMoves().empty());

    const int steps = dragSteps;
    s->onPointerDragged(at(100));  // the finished bar no longer moves
    EXPECT_FLOAT_EQ(height(s), 2.0f);
    EXPECT_EQ(dragSteps, steps);
}

TEST_F(PinSliderTest, ACarriedCharacterRidesFromATenthOfASecondAndIsGivenBackAtTheGoal) {
    PinSlider* s = slider("Lift", true, Characters::TEACHER);
    // Three frames are 0.05 s, too early for the ride to begin; the five after them make 0.133 s,
    // past the tenth of a second.
    frames(3);
    EXPECT_EQ(teacher->parent(), room);
    frames(5);
    EXPECT_EQ(teacher->parent(), &s->object());
    EXPECT_EQ(s->carried(), teacher);

    // 400 px gives 1/15 unit a step, so the 2 units take about 30 of the 60 frames. The teacher
    // starts at 0.3 and ends at 2.3, back under its first parent.
    drag(s, 400, 60);
    EXPECT_EQ(teacher->parent(), room);
    EXPECT_EQ(s->carried(), nullptr);
    EXPECT_NEAR(teacher->transform().position().y, 2.3f, 1e-4f);  // carried up the full 2 units
}

TEST_F(PinSliderTest, ACarriedCharacterDestroyedOnTheWayLeavesTheSliderWorking) {
    PinSlider* s = slider("Lift", true, Characters::TEACHER);
    frames(8);
    // Ten steps bring the slider to about 0.67 with the finger still down, so the teacher is
    // destroyed in mid-ride and the later drags continue the same press.
    drag(s, 400, 10, false);
    e.destroy(*teacher);
    frames(1);
    for (int i = 0; i < 60; ++i) s->onPointerDragged(at(900));
    EXPECT_EQ(reached, std::vector<std::string>{"Lift"});
    EXPECT_EQ(s->carried(), nullptr);
}

TEST_F(PinSliderTest, AwayFromRestItLocksItsDependantsAndBackAtRestItFreesThem) {
    // With its goal at the bottom this slider rests at 2, so dragging down leaves rest and
    // dragging up returns to it.
    PinSlider* s = slider("Shutter", false);
    PinSlider* other = slider("Other", true, Characters::NONE, PinState::OPEN);
    auto* pin = object("Pin").addComponent<PinHandler>();
    s->DependentSliders = {other};
    s->DependentPins = {pin};

    drag(s, -100, 20);  // down a third of a unit, let go
    EXPECT_EQ(other->SliderState, PinState::LOCK);
    EXPECT_EQ(pin->pinState, PinState::LOCK);
    const float stopped = height(other);
    other->onPointerPressed(at(500));
    other->onPointerDragged(at(900));
    EXPECT_EQ(height(other), stopped);  // locked: does not move

    // At 0.05 unit a step, 30 steps would cover 1.5 units from about 1.67, so the clamp at 2 is
    // what makes it land exactly on rest.
    drag(s, 300, 30);  // back up past the rest end, clamped onto it
    EXPECT_FLOAT_EQ(height(s), 2.0f);
    EXPECT_EQ(other->SliderState, PinState::CLOSE);  // open before, closed now
    EXPECT_EQ(pin->pinState, PinState::CLOSE);
    drag(other, 100, 5);
    EXPECT_GT(height(other), stopped);
}

// A locked prerequisite counts as not open, just like a closed one. In all three cases the goal is
// still reported and the later slider ends up locked; only the finished slider's own state
// differs.
TEST_F(PinSliderTest, PrerequisitesDecideOpenButNeverStopTheGoal) {
    struct Case {
        PinState first, second;
        PinState after;
    } cases[] = {
        {PinState::OPEN, PinState::OPEN, PinState::OPEN},
        {PinState::OPEN, PinState::CLOSE, PinState::CLOSE},
        {PinState::LOCK, PinState::OPEN, PinState::CLOSE},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const std::string id = std::to_string(n++);
        PinSlider* s = slider("S" + id, true);
        PinSlider* later = slider("Later" + id, true);
        s->preDependantSlider = {slider("A" + id, true, Characters::NONE, c.first),
                                 slider("B" + id, true, Characters::NONE, c.second)};
        s->postDependantSlider = {later};
        reached.clear();
        drag(s, 600, 60);
        EXPECT_EQ(reached, std::vector<std::string>{"S" + id});
        EXPECT_EQ(s->SliderState, c.after);
        EXPECT_EQ(later->SliderState, PinState::LOCK);
        s->preDependantSlider[1]->SliderState = PinState::OPEN;
        s->preDependantSlider[0]->SliderState = PinState::OPEN;
        // Opening the missing prerequisite afterwards changes nothing: the state was settled when
        // the goal was reached.
        EXPECT_EQ(s->SliderState, c.after);  // a finished slider never opens later
    }
}

// With the goal at the top the widget shows the height; with the goal at the bottom it shows the
// height negated, so the value rises towards the goal either way. The starting value for a bottom
// goal is -1.8 rather than -2, and the first drag step replaces it: 60 px moves 0.01 unit, to
// height 1.99 and value -1.99.
TEST_F(PinSliderTest, TheWidgetShowsProgressFromTheGoalsSide) {
    struct Case {
        bool goalTop;
        Characters carried;
        int framesBeforeValue;
        float start;  // value once initialised
    } cases[] = {
        {true, Characters::NONE, 1, 0.0f},
        {false, Characters::NONE, 1, 0.2f - 2.0f},
        {false, Characters::TEACHER, 7, 0.2f - 2.0f},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        PinSlider* s = slider("W" + std::to_string(n++), c.goalTop, c.carried);
        auto* widget = object("Widget").addComponent<engine::Slider>();
        widget->minValue = -10;
        widget->maxValue = 10;
        widget->value = 5;
        s->slider = widget;
        // The widget keeps its 5 until the slider initialises it: on the first frame, or on the
        // seventh when a character is carried.
        frames(c.framesBeforeValue - 1);
        EXPECT_EQ(widget->value, 5);
        frames(1);
        EXPECT_FLOAT_EQ(widget->value, c.start);
        drag(s, c.goalTop ? 60 : -60, 1, false);
        const float a = height(s);
        EXPECT_FLOAT_EQ(widget->value, c.goalTop ? a : -a);
    }
}

// A press made while the level's overlay covers the house moves nothing until the next press.
TEST_F(PinSliderTest, APressUnderTheOverlayIsIgnoredWithItsDrags) {
    engine::Object& holder = object("Spawner", false);
    auto* spawner = holder.addComponent<LevelSpawner>();
    engine::Object& overlay = object("Overlay");
    spawner->OverlayObject = &overlay;
    references->spawner = spawner;
    PinSlider* s = slider("Lift", true);
    EXPECT_TRUE(s->playerMoves().empty());  // nothing to offer while a press would be refused
    drag(s, 300, 20);
    EXPECT_EQ(height(s), 0);
    overlay.setActive(false);
    // drag() begins with a fresh press, which is what lets the slider move now that the overlay is
    // hidden.
    drag(s, 300, 20);
    EXPECT_GT(height(s), 0);
}

TEST_F(PinSliderTest, ItOffersADragToEachEndItIsNotAt) {
    PinSlider* s = slider("Lift", true);
    auto moves = s->playerMoves();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].kind, PlayerMove::Kind::Drag);
    EXPECT_EQ(moves[0].dragTo, (Vec3{1, 2, 0}));
    // Held at the end, 150 px a unit away, it gets there in 1 / (150 x 0.01) s: with a margin.
    EXPECT_NEAR(moves[0].holdSeconds, 1.25f / 1.5f, 1e-4f);

    // Ten steps of 0.01 leave the slider at 0.1, away from both ends, so both are offered, the top
    // first.
    drag(s, 60, 10);
    moves = s->playerMoves();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].dragTo, (Vec3{1, 0, 0}));

    s->LockPin();
    EXPECT_TRUE(s->playerMoves().empty());
    s->ResetPinStatus();
    EXPECT_EQ(s->playerMoves().size(), 2u);
}

}  // namespace
