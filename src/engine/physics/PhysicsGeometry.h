#pragma once

#include <vector>

#include "engine/math/Vec2.h"

namespace engine {

// Outline work for the physics worlds, which take only small convex pieces.
class PhysicsGeometry {
public:
    // Most corners a single piece may have.
    static constexpr int kMaxPieceCorners = 8;

    static float signedArea(const std::vector<Vec2>& outline);
    static bool isConvex(const std::vector<Vec2>& outline);
    // Splits a simple outline (either winding, convex or not) into convex pieces
    // of at most kMaxPieceCorners corners. Repeated and collinear corners are
    // dropped; an outline without area gives nothing.
    static std::vector<std::vector<Vec2>> convexPieces(std::vector<Vec2> outline);
    // One solid quad per segment of the path, reaching thickness to the right of
    // the direction of travel, so a surface drawn as a thin line is thick enough
    // that fast particles cannot pass through it in one step.
    static std::vector<std::vector<Vec2>> thickPath(const std::vector<Vec2>& path, float thickness,
                                                    bool loop);
};

}  // namespace engine
