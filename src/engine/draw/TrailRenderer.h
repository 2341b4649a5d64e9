#pragma once

#include <deque>

#include "engine/draw/Drawable.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace engine {

// A fading ribbon behind a moving object: where the object was over the last
// `time` seconds of game time, widest and most opaque at the object. Switching
// it off and on again starts a fresh ribbon, so a jump draws no streak.
class TrailRenderer : public Drawable {
public:
    float time = 0.4f;
    float startWidth = 0.15f;
    float endWidth = 0;
    Color color{1, 1, 1, 1};
    // A new point once the object has moved this far from the last one.
    float minVertexDistance = 0.05f;

    struct Point {
        Vec3 position;
        double born = 0;
    };
    // Oldest first; the object's own position is the newest point.
    const std::deque<Point>& points() const { return points_; }
    // Game time of the last frame, for the ages of the points.
    double now() const { return now_; }
    void clear() { points_.clear(); }

    Vec2 extent() const override;

    void onBecameActive() override { clear(); }
    void onFrame() override;

    void Clear() { clear(); }

private:
    std::deque<Point> points_;
    double now_ = 0;
};

}  // namespace engine
