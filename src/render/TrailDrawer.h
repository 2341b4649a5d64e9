#pragma once

#include "render/Affine2D.h"

namespace engine {

class Painter;
class TrailRenderer;

// Draws a trail as quads from its oldest point to the object, thinning and
// fading with age; toTarget maps world units to target pixels.
class TrailDrawer {
public:
    static void draw(Painter& painter, const TrailRenderer& trail, const Affine2D& toTarget);
};

}  // namespace engine
