#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

namespace engine {

// The root of a screen overlay. Its widgets are laid out in canvas units: the
// reference resolution scaled to the screen, blending between fitting the
// width (0) and the height (1), so a taller phone gets extra canvas height.
// Canvas units have their origin at the bottom left and y pointing up.
class Canvas : public Component {
public:
    // Drawn from low to high over the scene.
    int sortOrder = 0;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;

    // Screen pixels per canvas unit.
    float scaleFor(Vec2 screenPixels) const;
    Vec2 sizeFor(Vec2 screenPixels) const;

    void SetSortOrder(int order) { sortOrder = order; }
};

}  // namespace engine
