#pragma once

#include "engine/math/Vec2.h"

namespace engine {

// Where the game's logical screen lands in a target of another shape: scaled
// to fit whole, centred, with bars on the two spare sides.
struct Letterbox {
    float x = 0, y = 0;  // top-left of the picture, target pixels
    float scale = 1;     // target pixels per logical pixel
    Vec2 logical;        // the logical screen's size
    int targetWidth = 0, targetHeight = 0;

    static Letterbox fit(int targetWidth, int targetHeight, Vec2 logical);

    float width() const { return logical.x * scale; }
    float height() const { return logical.y * scale; }
    // Target pixels (origin top left, y down) to logical screen pixels
    // (origin bottom left, y up); false when the point falls on a bar.
    bool toLogical(float px, float py, Vec2& out) const;
    Vec2 toTarget(Vec2 logicalPoint) const;
};

}  // namespace engine
