/*
 * Builds small trees of canvases, widgets and buttons in an Engine, feeds pointer positions to
 * UiSystem and checks who reacts. The fixture's buttons all count into one clicks map, which tests
 * clear between cases, so a comparison with the map also shows that no other button fired. Most
 * tests call the pointer methods directly and read the result at once, without running a frame.
 * One test goes the longer way through Input and Engine::frame, and the last loads a popup from
 * JSON, where the click handler is data instead of a C++ listener.
 */
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "support/TempDirectory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class UiSystemTest : public ::testing::Test {
protected:
    UiSystemTest() {
        // At this fixed size the tests use the same numbers for pointer positions and widget
        // positions; another size would put the taps off their targets.
        ui.setScreenSize([] { return Vec2{1080, 1920}; });
    }

    Object& canvas(const std::string& name, int sortOrder) {
        Object& o = e.createObject(name);
        o.addComponent<Canvas>()->sortOrder = sortOrder;
        return o;
    }
    // A widget centred at (x, y) in canvas units.
    Object& widget(const std::string& name, Object& parent, Vec2 at, Vec2 size) {
        Object& o = e.createObject(name, &parent);
        auto* r = o.addComponent<RectTransform>();
        // Both anchors share one point, the parent's origin corner, so the position is measured
        // from there and size is the whole extent: {540, 500} with {400, 40} covers x 340 to 740.
        r->anchorMin = r->anchorMax = {0, 0};
        r->anchoredPosition = at;
        r->size = size;
        o.addComponent<Image>();
        return o;
    }
    Button& button(const std::string& name, Object& parent, Vec2 at, Vec2 size = {200, 100}) {
        Object& o = widget(name, parent, at, size);
        auto* b = o.addComponent<Button>();
        // The name is captured by value because the listener outlives this call, while the
        // parameter is only a reference.
        b->onClick.addListener([this, name] { ++clicks[name]; });
        return *b;
    }
    // Press and release at one point with no drag and no frame between; any click has been counted
    // by the time this returns.
    void tap(Vec2 at) {
        ui.pointerPressed(at);
        ui.pointerReleased(at);
    }

    // The engine is declared before the UiSystem because members are built in this order and ui
    // takes a reference to e.
    Engine e;
    UiSystem ui{e};
    std::map<std::string, int> clicks;
};

TEST_F(UiSystemTest, TopmostWidgetTakesThePointer) {
    Object& low = canvas("Low", 0);
    Object& high = canvas("High", 5);
    button("UnderAll", low, {500, 500});
    button("Later", low, {560, 500});          // drawn after UnderAll, overlapping it
    button("OnHighCanvas", high, {700, 500});  // overlaps Later only
    // UnderAll covers x 400 to 600, Later 460 to 660 and OnHighCanvas 600 to 800. So 450 hits
    // UnderAll alone, 530 lies on two buttons of one canvas where the later one wins, and 640 lies
    // on two canvases where the higher sortOrder wins.
    tap({450, 500});
    tap({530, 500});
    tap({640, 500});
    EXPECT_EQ(clicks,
              (std::map<std::string, int>{{"Later", 1}, {"OnHighCanvas", 1}, {"UnderAll", 1}}));
    // A canvas that is first in the tree but sorts higher still wins.
    high.getComponent<Canvas>()->sortOrder = -1;
    // High now sorts below Low (-1 against 0). The next tap must follow the changed order without
    // a frame or any other refresh.
    clicks.clear();
    tap({640, 500});
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"Later", 1}}));
}

TEST_F(UiSystemTest, PanelAboveAButtonShieldsItAndTheScene) {
    Object& c = canvas("C", 0);
    button("Pause", c, {540, 960});
    // Created after Pause in the same canvas and as large as the screen, so it is drawn over the
    // button. It has an Image but no Button, which is enough to catch the pointer.
    Object& popup = widget("Popup", c, {540, 960}, {1080, 1920});
    EXPECT_TRUE(ui.pointerPressed({540, 960})) << "the panel takes the press away from the scene";
    EXPECT_TRUE(ui.pointerReleased({540, 960}));
    EXPECT_TRUE(clicks.empty());
    // A label lets the pointer through, an image told not to catch it too.
    popup.getComponent<Image>()->raycastTarget = false;
    popup.addComponent<Text>()->text = "Paused";
    tap({540, 960});
    EXPECT_EQ(clicks["Pause"], 1);
    // Nothing under the pointer: the scene's turn.
    EXPECT_FALSE(ui.pointerPressed({50, 1800}));
    // The point is inside the popup's full-screen rectangle but outside Pause (x 440 to 640, y 910
    // to 1010), so a false here also shows that the popup has stopped catching the pointer. The
    // release follows its press: neither is taken.
    EXPECT_FALSE(ui.pointerReleased({50, 1800}));
    EXPECT_FALSE(ui.isPointerOverUi({50, 1800}));
    EXPECT_TRUE(ui.isPointerOverUi({540, 960}));
}

TEST_F(UiSystemTest, CanvasGroupsDisableOrLetThrough) {
    Object& c = canvas("C", 0);
    button("Below", c, {540, 960});
    Object& hud = e.createObject("Hud", &c);
    auto* group = hud.addComponent<CanvasGroup>();
    // Same place and size as Below but later in the tree, so Over gets the tap unless its group
    // lets the pointer through.
    Button& over = button("Over", hud, {540, 960});
    struct Case {
        const char* what;
        float alpha;
        bool interactable, blocks;
        const char* clicked;  // nullptr: nothing
        bool overUi;
    };
    const Case cases[] = {
        {"usable", 1, true, true, "Over", true},
        {"not interactable: still in the way, but dead", 1, false, true, nullptr, true},
        {"invisible and not interactable (a hidden HUD)", 0, false, true, nullptr, true},
        {"not blocking: the pointer reaches what is under it", 1, true, false, "Below", true},
    };
    for (const Case& k : cases) {
        // The same group is altered for each case with no frame in between, so the tap has to work
        // from the current flags.
        group->alpha = k.alpha;
        group->interactable = k.interactable;
        group->blocksRaycasts = k.blocks;
        clicks.clear();
        tap({540, 960});
        if (k.clicked)
            EXPECT_EQ(clicks, (std::map<std::string, int>{{k.clicked, 1}})) << k.what;
        else
            EXPECT_TRUE(clicks.empty()) << k.what;
        // The button's own flag is never touched here; the answer comes from the group. Blocking
        // plays no part: in the last case Over is interactable although the click goes to Below.
        EXPECT_EQ(over.isInteractable(), k.interactable) << k.what;
    }
    // A nested group that ignores its parents is usable again.
    group->interactable = false;
    group->blocksRaycasts = true;
    // The new group sits on the button's own object, between it and the Hud group, which is still
    // switched off.
    over.object().addComponent<CanvasGroup>()->ignoreParentGroups = true;
    clicks.clear();
    tap({540, 960});
    EXPECT_EQ(clicks["Over"], 1);
}

TEST_F(UiSystemTest, ClickNeedsPressAndReleaseOnTheSameUsableButton) {
    Object& c = canvas("C", 0);
    Button& ok = button("Ok", c, {300, 300});
    button("Other", c, {800, 300});
    struct Step {
        const char* what;
        Vec2 press, release;
        bool disableBetween;
        int okClicks;
    };
    // Ok covers x 200 to 400 and y 250 to 350, so {320, 310} is still on it while {300, 700} and
    // {300, 900} are off it. Other covers x 700 to 900.
    const Step steps[] = {
        {"tap", {300, 300}, {320, 310}, false, 1},
        {"slid off before release", {300, 300}, {300, 700}, false, 0},
        {"pressed on another button, released here", {800, 300}, {300, 300}, false, 0},
        {"pressed elsewhere, released here", {300, 900}, {300, 300}, false, 0},
        {"made non-interactable mid-press", {300, 300}, {300, 300}, true, 0},
    };
    for (const Step& s : steps) {
        clicks.clear();
        // The mid-press step switches the button off, so each step starts by switching it on again
        // and does not depend on the order of the table.
        ok.interactable = true;
        ui.pointerPressed(s.press);
        // The pointer is moved to the release point first, as a real one would be, so the button
        // can notice that it was left before the release arrives.
        ui.pointerDragged(s.release);
        if (s.disableBetween) ok.interactable = false;
        ui.pointerReleased(s.release);
        // operator[] adds a zero for a button that never clicked, so a missing entry compares
        // equal to 0.
        EXPECT_EQ(clicks["Ok"], s.okClicks) << s.what;
        EXPECT_EQ(clicks["Other"], 0) << s.what;
        // Whatever the outcome, no step may leave the button looking held down.
        EXPECT_FALSE(ok.pressed()) << s.what;
    }
    ok.interactable = false;
    tap({300, 300});
    EXPECT_EQ(clicks["Ok"], 0) << "a disabled button swallows the tap";
}

TEST_F(UiSystemTest, PressedStateFollowsThePointerOnAndOffTheButton) {
    Object& c = canvas("C", 0);
    Button& b = button("B", c, {300, 300});
    ui.pointerPressed({300, 300});
    EXPECT_TRUE(b.pressed());
    EXPECT_EQ(b.currentTint(), b.pressedColor);
    // {300, 900} is off the button, yet the press still belongs to it: coming back to {310, 300}
    // shows it pressed again, and the release there counts as a click.
    ui.pointerDragged({300, 900});
    EXPECT_FALSE(b.pressed());
    ui.pointerDragged({310, 300});
    EXPECT_TRUE(b.pressed());
    ui.pointerReleased({310, 300});
    EXPECT_EQ(clicks["B"], 1);
    EXPECT_EQ(b.currentTint(), b.normalColor);
}

TEST_F(UiSystemTest, ClickButtonForScriptsObeysTheSameRules) {
    Object& c = canvas("C", 0);
    Button& b = button("Play", c, {300, 300});
    EXPECT_TRUE(UiSystem::clickButton(e, "C/Play"));
    b.interactable = false;
    EXPECT_FALSE(UiSystem::clickButton(b.object()));
    b.interactable = true;
    // Only the canvas is switched off; the button's own active flag is unchanged, so this shows
    // that an inactive parent is enough to refuse the click.
    c.setActive(false);
    EXPECT_FALSE(UiSystem::clickButton(b.object()));
    EXPECT_FALSE(UiSystem::clickButton(e, "C/Missing"));
    // Of the four calls only the first may reach the listener.
    EXPECT_EQ(clicks["Play"], 1);
}

TEST_F(UiSystemTest, SliderFollowsTheDragAndMovesItsFill) {
    Object& c = canvas("C", 0);
    Object& o = widget("Volume", c, {540, 500}, {400, 40});  // x from 340 to 740
    auto* s = o.addComponent<Slider>();
    Object& fill = e.createObject("Fill", &o);
    s->fillRect = fill.addComponent<RectTransform>();
    std::vector<float> seen;
    s->addValueListener([&](float v) { seen.push_back(v); });
    // The value is the distance along the track: (440 - 340) / 400 = 0.25, then (640 - 340) / 400
    // = 0.75, and 900 is past the end, so 1. The release repeats the last position and must not
    // notify a fourth time.
    ui.pointerPressed({440, 500});
    ui.pointerDragged({640, 520});
    ui.pointerDragged({900, 520});
    ui.pointerReleased({900, 520});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 0.25f, 1e-4);
    EXPECT_NEAR(seen[1], 0.75f, 1e-4);
    EXPECT_NEAR(seen[2], 1.0f, 1e-4) << "clamped at the end";
    // The fill shows the value through its right anchor, so anchorMax.x equals the value on this 0
    // to 1 slider.
    EXPECT_NEAR(s->fillRect->anchorMax.x, 1.0f, 1e-4);
    s->interactable = false;
    // The left end would give 0 if the slider listened, so a further notification would show up in
    // the count.
    ui.pointerPressed({340, 500});
    ui.pointerReleased({340, 500});
    EXPECT_EQ(seen.size(), 3u) << "a display-only slider ignores the pointer";
    // interactable is still false: it stops the pointer, not a value set from code.
    s->setValue(-3);
    EXPECT_EQ(s->value, 0) << "values are kept within range";
    EXPECT_NEAR(s->fillRect->anchorMax.x, 0.0f, 1e-4);
}

TEST_F(UiSystemTest, InputServesTheInterfaceBeforeTheScene) {
    Input input(e);
    ui.connect(input);
    Object& c = canvas("C", 0);
    button("B", c, {300, 300});
    // Press and release go into separate frames so that isPointerOverUi can be read while the
    // pointer is still down.
    input.pushPointerPressed({300, 300});
    e.frame(1.0f / 60);
    EXPECT_TRUE(input.isPointerOverUi());
    input.pushPointerReleased({300, 300});
    e.frame(1.0f / 60);
    EXPECT_EQ(clicks["B"], 1);
}

TEST(UiDataTest, ButtonFromDataHandsItsStringToTheScreen) {
    TempDirectory dir;
    std::filesystem::create_directories(dir / "Popups");
    std::ofstream(dir / "Popups/Pause.json") << R"({
      "name": "Pause",
      "components": [ {"type": "Canvas", "sortOrder": 10} ],
      "children": [
        { "name": "Resume",
          "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [300, 120]},
            {"type": "Image", "shape": "roundedRectangle", "color": "#3fa34d"},
            {"type": "Button", "onClick": [ {"target": "Label", "call": "SetText", "arg": "Resume"} ]} ] },
        { "name": "Label", "components": [ {"type": "Text", "text": ""} ] } ] })";
    Engine e(dir.path());
    UiSystem ui(e);
    // Resume is anchored at the middle of its parent, which on a 540 by 960 screen is (270, 480),
    // the point pressed below.
    ui.setScreenSize([] { return Vec2{540, 960}; });
    std::vector<DataError> errors;
    // The name is the file's path under the engine's data folder, without ".json".
    Object* popup = e.instantiate("Popups/Pause", nullptr, &errors);
    ASSERT_TRUE(popup) << errors[0].toString();
    ui.pointerPressed({270, 480});
    ui.pointerReleased({270, 480});
    // The text can only come from the button's onClick entry, whose target is named in data and is
    // the button's sibling.
    EXPECT_EQ(popup->findChild("Label")->getComponent<Text>()->text, "Resume");
}

}  // namespace
