#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"

namespace engine {

float Canvas::scaleFor(Vec2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blended in log space so that halving one side and doubling the other cancel out.
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * m);
}

Vec2 Canvas::sizeFor(Vec2 screen) const {
    return screen / scaleFor(screen);
}

PH_COMPONENT(Canvas) {
    t.field("sortOrder", &Canvas::sortOrder);
    t.field("referenceResolution", &Canvas::referenceResolution);
    t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.op("SetSortOrder", &Canvas::SetSortOrder);
}

}  // namespace engine
