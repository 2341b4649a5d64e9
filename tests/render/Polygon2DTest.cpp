/*
 * Checks triangulation and clipping by comparing areas, so the results may start at a different
 * corner or split along other diagonals and still pass.
 */
#include "render/Polygon2D.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Takes the indices in threes and adds up half of each cross product. The absolute value makes the
// winding of a triangle irrelevant.
float trianglesArea(const std::vector<Vec2>& p, const std::vector<int>& idx) {
    float a = 0;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec2 u = p[static_cast<std::size_t>(idx[i])], v = p[static_cast<std::size_t>(idx[i + 1])],
             w = p[static_cast<std::size_t>(idx[i + 2])];
        a += std::abs((v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x)) / 2;
    }
    return a;
}

TEST(Polygon2DTest, TrianglesCoverExactlyThePolygonOfEitherWinding) {
    const std::vector<std::vector<Vec2>> shapes = {
        {{0, 0}, {4, 0}, {4, 3}, {0, 3}},          // convex
        {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}},  // a notch
        {{0, 0}, {0, 4}, {2, 1}, {4, 4}, {4, 0}},  // the same, clockwise
        Polygon2D::star({-1, -1, 1, 1}, 5, 0.4f),
    };
    for (const auto& s : shapes) {
        auto idx = Polygon2D::triangulate(s);
        // A simple polygon of n corners splits into n - 2 triangles: the notched one has 5
        // corners, so 3 triangles and 9 indices.
        EXPECT_EQ(idx.size(), (s.size() - 2) * 3);
        EXPECT_NEAR(trianglesArea(s, idx), std::abs(Polygon2D::signedArea(s)), 1e-4);
    }
}

TEST(Polygon2DTest, ClipKeepsThePartInsideTheRectangle) {
    std::vector<Vec2> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // Between x 1 and 2 a strip 1 wide and 4 high is left of the square, hence 4.
    EXPECT_NEAR(std::abs(Polygon2D::signedArea(Polygon2D::clip(square, {1, -1, 2, 10}))), 4, 1e-4);
    EXPECT_TRUE(Polygon2D::clip(square, {5, 5, 6, 6}).empty());
    auto tri = Polygon2D::clip({{0, 0}, {4, 0}, {0, 4}}, {0, 0, 2, 4});
    // The triangle's area is 8, and cutting it at x 2 removes a corner of 2 x 2 / 2 = 2.
    EXPECT_NEAR(std::abs(Polygon2D::signedArea(tri)), 6, 1e-4);
}

}  // namespace
