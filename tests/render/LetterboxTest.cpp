/*
 * Checks fitting a logical screen into a window of another shape and mapping points both ways.
 * fit() gives one scale for both axes and centres the picture between bars; window pixels have y
 * down and logical ones y up.
 */
#include "render/Letterbox.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(LetterboxTest, FitsThePortraitScreenAndMapsWindowPixelsBack) {
    struct Case {
        const char* what;
        int w, h;
        Vec2 logical;
        float x, y, scale;
    };
    // For 1000 x 960 the height limits the scale to 960 / 1920 = 0.5. The picture is then 540
    // wide, and the 460 left over make two bars of 230.
    const Case cases[] = {
        {"exact half size", 540, 960, {1080, 1920}, 0, 0, 0.5f},
        {"too wide: bars left and right", 1000, 960, {1080, 1920}, 230, 0, 0.5f},
        {"too tall: bars above and below", 540, 1200, {1080, 1920}, 0, 120, 0.5f},
        {"a tall phone in a 9:16 window", 540, 960, {1080, 2340}, 48, 0, 960.0f / 2340},
    };
    for (const Case& c : cases) {
        Letterbox l = Letterbox::fit(c.w, c.h, c.logical);
        EXPECT_NEAR(l.x, c.x, 1) << c.what;
        EXPECT_NEAR(l.y, c.y, 1) << c.what;
        EXPECT_NEAR(l.scale, c.scale, 1e-4) << c.what;
        // The picture's corners come back as the logical screen's corners, y turned up.
        Vec2 p;
        EXPECT_TRUE(l.toLogical(l.x, l.y + l.height(), p)) << c.what;
        EXPECT_NEAR(p.x, 0, 0.01);
        EXPECT_NEAR(p.y, 0, 0.01);
        EXPECT_TRUE(l.toLogical(l.x + l.width(), l.y, p)) << c.what;
        EXPECT_NEAR(p.x, c.logical.x, 0.01);
        EXPECT_NEAR(p.y, c.logical.y, 0.01);
        // Goes through both mappings in turn, so each must undo the other.
        Vec2 back = l.toTarget({c.logical.x / 4, c.logical.y / 4});
        EXPECT_TRUE(l.toLogical(back.x, back.y, p));
        EXPECT_NEAR(p.x, c.logical.x / 4, 0.01) << c.what;
        EXPECT_NEAR(p.y, c.logical.y / 4, 0.01) << c.what;
    }
}

TEST(LetterboxTest, PointsOnTheBarsAreOutsideAndClampedToTheEdge) {
    Letterbox l = Letterbox::fit(1000, 960, {1080, 1920});
    Vec2 p;
    // The picture starts at x 230, so 100 is on the left bar. The point is still filled in: x is
    // clamped to 0 and y becomes (960 - 480) / 0.5 = 960.
    EXPECT_FALSE(l.toLogical(100, 480, p));
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 960, 0.01);
    EXPECT_FALSE(l.toLogical(990, -5, p));
    EXPECT_NEAR(p.x, 1080, 1e-4);
    EXPECT_NEAR(p.y, 1920, 1e-4);
}

}  // namespace
