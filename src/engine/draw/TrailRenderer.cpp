/*
 * Grows a trail behind a moving object. Each frame first drops the points older than the set time,
 * then adds the current position if the object has moved far enough. Points are stored in order of
 * birth, so expiry only has to look at the front.
 */
#include "engine/draw/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace engine {

PH_COMPONENT(TrailRenderer) {
    t.inherit<Drawable>();
    t.field("time", &TrailRenderer::time);
    t.field("startWidth", &TrailRenderer::startWidth);
    t.field("endWidth", &TrailRenderer::endWidth);
    t.field("color", &TrailRenderer::color);
    t.field("minVertexDistance", &TrailRenderer::minVertexDistance);
    t.op("Clear", &TrailRenderer::Clear);
}

void TrailRenderer::onFrame() {
    now_ = engine().time().time();
    while (!points_.empty() && now_ - points_.front().born > time) points_.pop_front();
    const Vec3 here = transform().position();
    // Distance counts x and y only. An object at rest adds nothing until its last point expires;
    // the queue is then empty and a new point is laid without a distance check.
    if (!points_.empty()) {
        const Vec3 d = here - points_.back().position;
        if (std::sqrt(d.x * d.x + d.y * d.y) < minVertexDistance) return;
    }
    points_.push_back({here, now_});
}

Vec2 TrailRenderer::extent() const {
    // Twice the farthest point's reach, so culling around the object keeps the whole ribbon.
    const Vec3 here = transform().position();
    float reach = std::max(startWidth, endWidth);
    // A point 3 to the left with a startWidth of 1 raises the reach to 4, which makes the extent 8
    // by 8.
    for (const Point& p : points_)
        reach = std::max({reach, std::abs(p.position.x - here.x) + startWidth,
                          std::abs(p.position.y - here.y) + startWidth});
    return {2 * reach, 2 * reach};
}

}  // namespace engine
