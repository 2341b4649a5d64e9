/*
 * Checks how rectangles are laid out under a canvas, from anchors, pivot, position and size down
 * to points tested against a turned frame. Each test sets fields on widgets and asks frameOf for
 * the result at a given screen size; no engine frames are run, so layout has to be worked out from
 * the current values on request. The frame's toCanvas maps local points to canvas units, with y
 * growing upwards, and the expected numbers are written in those units.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Maps the lower left and upper right corners of the local rectangle and compares them one by one.
// They are not sorted afterwards, so for a turned frame the expected minimum can be larger than
// the maximum.
void expectRect(const UiFrame& f, UiRect want, const char* what) {
    Vec2 lo = f.toCanvas({f.rect.xMin, f.rect.yMin}), hi = f.toCanvas({f.rect.xMax, f.rect.yMax});
    EXPECT_NEAR(lo.x, want.xMin, 1e-3) << what;
    EXPECT_NEAR(lo.y, want.yMin, 1e-3) << what;
    EXPECT_NEAR(hi.x, want.xMax, 1e-3) << what;
    EXPECT_NEAR(hi.y, want.yMax, 1e-3) << what;
}

class RectTransformTest : public ::testing::Test {
protected:
    RectTransform& widget(const std::string& name, Object& parent) {
        return *e.createObject(name, &parent).addComponent<RectTransform>();
    }
    Engine e;
    // This and canvas are set up by their initializers in order of declaration: the engine first,
    // then the object, then the component on it.
    Object& root = e.createObject("Canvas");
    Canvas* canvas = root.addComponent<Canvas>();
};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangle) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        UiRect want;  // canvas units on a 1080 x 1920 canvas
    };
    // Anchors pick a point or span of the parent, size is added to that span, and position moves
    // the pivot. For the bottom right case the anchor is (1080, 0), the pivot lands on (980, 100),
    // and half of 100 each way gives 930 to 1030 and 50 to 150. With a stretched span, a size of
    // -80 leaves 1080 - 80 = 1000, a margin of 40 on each side.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {440, 910, 640, 1010}},
        {"centred and moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, -50},
         {200, 100},
         {540, 860, 740, 960}},
        {"top left corner, pivot in its corner",
         {0, 1},
         {0, 1},
         {0, 1},
         {20, -30},
         {300, 120},
         {20, 1770, 320, 1890}},
        {"bottom right, pivot at its middle",
         {1, 0},
         {1, 0},
         {0.5f, 0.5f},
         {-100, 100},
         {100, 100},
         {930, 50, 1030, 150}},
        {"stretched over the parent",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {0, 0, 1080, 1920}},
        {"stretched with a margin of 40",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-80, -80},
         {40, 40, 1040, 1880}},
        {"top band, stretched across",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 200},
         {0, 1720, 1080, 1920}},
        {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 1920}},
    };
    RectTransform& r = widget("W", root);
    // One widget serves all cases; every layout field is set each time, so nothing carries over
    // from the case before.
    for (const Case& c : cases) {
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.position;
        r.size = c.size;
        auto f = RectTransform::frameOf(r.object(), {1080, 1920});
        // The result is empty when no frame can be found, so it is checked before it is
        // dereferenced.
        ASSERT_TRUE(f) << c.what;
        expectRect(*f, c.want, c.what);
    }
}

TEST_F(RectTransformTest, ChildrenLayOutInTheirParentsRectangleThroughPlainObjects) {
    RectTransform& panel = widget("Panel", root);
    panel.size = {600, 400};  // centred: 240..840 x 760..1160
    // An object without a rectangle passes its parent's through.
    Object& group = e.createObject("Group", &panel.object());
    RectTransform& close = widget("Close", group);
    // Anchor and pivot both sit at the upper right, so the button's corner meets the panel's at
    // (840, 1160) and its 80 units extend left and down.
    close.anchorMin = close.anchorMax = {1, 1};
    close.pivot = {1, 1};
    close.size = {80, 80};
    expectRect(*RectTransform::frameOf(close.object(), {1080, 1920}), {760, 1080, 840, 1160},
               "corner of the panel");
    // The panel's own transform offset, scale and turn carry to the child.
    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    // At half scale about the centre (540, 960) the panel's corner moves to (690, 1060), and the
    // button shrinks to 40 units.
    expectRect(*RectTransform::frameOf(close.object(), {1080, 1920}), {650, 1020, 690, 1060},
               "scaled about the pivot");
    // The scale is put back first, so the next result shows the turn alone.
    panel.transform().setLocalScale({1, 1, 1});
    panel.transform().setLocalEulerAngles({0, 0, 180});
    // A half turn about (540, 960) sends (760, 1080) to (320, 840) and (840, 1160) to (240, 760),
    // which is why the first corner has the larger numbers.
    expectRect(*RectTransform::frameOf(close.object(), {1080, 1920}), {320, 840, 240, 760},
               "turned half round");
    EXPECT_FALSE(RectTransform::frameOf(e.createObject("Loose"), {1080, 1920}))
        << "not under a canvas";
}

TEST_F(RectTransformTest, CanvasFitsTheWidthAndGrowsTallerOnTallScreens) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
        Vec2 canvasSize;
    };
    // With match 0 the scale is screen width / 1080, with match 1 it is height / 1920. On the 1080
    // x 2340 screen the latter is 1.21875, and 1080 / 1.21875 gives a canvas 886.15 wide. In the
    // last case both ratios are 2/3, so any blend of them is too.
    const Case cases[] = {
        {{1080, 1920}, 0, 1, {1080, 1920}},
        {{540, 960}, 0, 0.5f, {1080, 1920}},
        {{1080, 2340}, 0, 1, {1080, 2340}},
        {{1080, 2340}, 1, 2340.0f / 1920, {886.15f, 1920}},
        {{720, 1280}, 0.5f, 2.0f / 3, {1080, 1920}},
    };
    RectTransform& top = widget("TopBar", root);
    top.anchorMin = {0, 1};
    top.anchorMax = {1, 1};
    top.pivot = {0.5f, 1};
    top.size = {0, 150};
    for (const Case& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFor(c.screen), c.scale, 1e-4);
        Vec2 size = canvas->sizeFor(c.screen);
        EXPECT_NEAR(size.x, c.canvasSize.x, 0.05);
        EXPECT_NEAR(size.y, c.canvasSize.y, 0.05);
        // A bar anchored to the top stays at the top of the taller canvas.
        auto f = RectTransform::frameOf(top.object(), c.screen);
        // The frame's local origin is at the pivot, which is on the bar's top edge here, so its
        // height must equal that of the canvas.
        EXPECT_NEAR(f->toCanvas({0, 0}).y, c.canvasSize.y, 0.05);
    }
}

TEST_F(RectTransformTest, TurnedFrameContainsOnlyPointsInsideTheTurnedRectangle) {
    RectTransform& bar = widget("Bar", root);
    bar.size = {400, 40};
    bar.transform().setLocalEulerAngles({0, 0, 90});
    UiFrame f = *RectTransform::frameOf(bar.object(), {1080, 1920});
    // Turned by 90 degrees, the bar reaches 200 up and down from its centre but just 20 to the
    // sides. A point 180 above is inside, while one 180 to the right would be inside only if the
    // turn were ignored.
    EXPECT_TRUE(f.contains({540, 960 + 180}));
    EXPECT_FALSE(f.contains({540 + 180, 960})) << "the long side now runs up the screen";
}

}  // namespace
