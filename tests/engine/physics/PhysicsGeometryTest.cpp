/*
 * Checks the pure geometry that turns drawn outlines and paths into convex shapes, without an
 * engine or a physics world. Outlines go through convexPieces and are judged by the total area,
 * corner count, convexity and winding of what comes back, so the tests do not depend on where the
 * cuts fall. Paths go through thickPath and are judged by the side and size of the quads.
 */
#include "engine/physics/PhysicsGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Adds signed areas, so a piece wound the wrong way would lower the sum instead of passing
// unnoticed.
float totalArea(const std::vector<std::vector<Vec2>>& pieces) {
    float a = 0;
    for (auto& p : pieces) a += PhysicsGeometry::signedArea(p);
    return a;
}

TEST(PhysicsGeometry, OutlinesBecomeSmallConvexPiecesOfTheSameArea) {
    struct Case {
        const char* what;
        std::vector<Vec2> outline;
        float area;
    };
    std::vector<Vec2> circle;
    // The step of 0.314159 is a twentieth of a full turn in radians, giving 20 counter-clockwise
    // corners on a unit circle.
    for (int i = 0; i < 20; ++i)
        circle.push_back({std::cos(i * 0.314159f), std::sin(i * 0.314159f)});
    // The clockwise square expects +1 like the other one, so the winding of the input must not
    // reach the result. The L is a 2 by 2 square less a 1 by 1 corner, hence 3.
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3},
        {"twenty corners", circle, PhysicsGeometry::signedArea(circle)},
        {"repeated and collinear corners", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto pieces = PhysicsGeometry::convexPieces(c.outline);
        ASSERT_FALSE(pieces.empty());
        EXPECT_NEAR(totalArea(pieces), c.area, 1e-4f);
        for (auto& p : pieces) {
            EXPECT_LE(p.size(), static_cast<std::size_t>(PhysicsGeometry::kMaxPieceCorners));
            EXPECT_TRUE(PhysicsGeometry::isConvex(p));
            // Positive area means counter-clockwise winding, whichever way the outline was drawn.
            EXPECT_GT(PhysicsGeometry::signedArea(p), 0);
        }
    }
}

TEST(PhysicsGeometry, OutlinesWithoutAreaGiveNothing) {
    EXPECT_TRUE(PhysicsGeometry::convexPieces({{0, 0}, {1, 0}, {2, 0}}).empty());
    EXPECT_TRUE(PhysicsGeometry::convexPieces({{0, 0}, {1, 1}}).empty());
    // This triangle has three proper corners but an area of just 0.0000005, which counts as none.
    EXPECT_TRUE(PhysicsGeometry::convexPieces({{0, 0}, {0.001f, 0}, {0, 0.001f}}).empty());
}

TEST(PhysicsGeometry, ThickPathLiesToTheRightOfTravel) {
    auto quads = PhysicsGeometry::thickPath({{0, 0}, {2, 0}, {2, 2}}, 0.5f, false);
    ASSERT_EQ(quads.size(), 2u);
    // The floor drawn left to right is solid below; the wall drawn upwards, to the right.
    for (const Vec2& p : quads[0]) EXPECT_LE(p.y, 0);
    for (const Vec2& p : quads[1]) EXPECT_GE(p.x, 2);
    // The first segment is 2 long and 0.5 thick, so its area is 1. The absolute value leaves the
    // quad's winding open.
    EXPECT_NEAR(std::abs(PhysicsGeometry::signedArea(quads[0])), 1, 1e-5f);
    // Closing the path adds a segment from the last point back to the first, making three quads
    // from three points.
    EXPECT_EQ(PhysicsGeometry::thickPath({{0, 0}, {1, 0}, {1, 1}}, 0.2f, true).size(), 3u);
    // A single point has no segment to thicken.
    EXPECT_TRUE(PhysicsGeometry::thickPath({{0, 0}}, 0.2f, false).empty());
}

}  // namespace
