/*
 * Joins the stored trail points and the object's present position into a line and fills one
 * tapered quad per segment. The age of each point sets the width at that point, and the mean of
 * both ends sets the segment's alpha.
 */
#include "render/TrailDrawer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/draw/TrailRenderer.h"
#include "render/Painter.h"

namespace engine {

void TrailDrawer::draw(Painter& painter, const TrailRenderer& trail, const Affine2D& toTarget) {
    std::vector<Vec2> line;
    std::vector<float> ages;
    for (const auto& p : trail.points()) {
        line.push_back({p.position.x, p.position.y});
        ages.push_back(static_cast<float>(trail.now() - p.born));
    }
    const Vec3 here = trail.transform().position();
    // The live position has age 0 and keeps the trail attached to the object. `line` and `ages`
    // must stay the same length, as they share an index.
    line.push_back({here.x, here.y});
    ages.push_back(0);
    // freshness divides by trail.time, so zero must stop here.
    if (line.size() < 2 || trail.time <= 0) return;

    // 1 at the object, 0 where a point is about to drop off.
    auto freshness = [&](std::size_t i) { return std::clamp(1 - ages[i] / trail.time, 0.0f, 1.0f); };
    auto width = [&](float f) { return trail.endWidth + (trail.startWidth - trail.endWidth) * f; };
    const Color tinted = Drawable::multiply(trail.color, trail.tint);
    std::vector<Vec2> quad(4);
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 a = line[i], b = line[i + 1];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        // Coincident points have no direction, and the normal would divide by zero.
        if (len < 1e-5f) continue;
        const Vec2 n{-dy / len, dx / len};
        const float fa = freshness(i), fb = freshness(i + 1);
        // With time 2, age 0.5 and widths 4 to 0, freshness is 0.75, the width 3 and the half
        // width 1.5.
        const float wa = width(fa) / 2, wb = width(fb) / 2;
        quad[0] = toTarget.apply({a.x + n.x * wa, a.y + n.y * wa});
        quad[1] = toTarget.apply({b.x + n.x * wb, b.y + n.y * wb});
        quad[2] = toTarget.apply({b.x - n.x * wb, b.y - n.y * wb});
        quad[3] = toTarget.apply({a.x - n.x * wa, a.y - n.y * wa});
        Color c = tinted;
        c.a *= (fa + fb) / 2;
        painter.fillPolygon(quad, c);
    }
}

}  // namespace engine
