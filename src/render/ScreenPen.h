#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/ui/UiRect.h"
#include "engine/math/Vec2.h"
#include "render/Letterbox.h"

namespace engine {

class Painter;

// Drawing in logical screen pixels (y up) through the letterbox, for the overlays.
class ScreenPen {
public:
    ScreenPen(Painter& painter, const Letterbox& lb) : p_(painter), lb_(lb) {}

    void rect(const UiRect& r, float radius, const Color& c);
    void disc(Vec2 centre, float radius, const Color& c);
    void segment(Vec2 a, Vec2 b, float radius, const Color& c);
    // One line centred on `at`, shrunk to fit `maxWidth` screen pixels.
    void text(const std::string& s, bool bold, float size, Vec2 at, float maxWidth, const Color& c);
    // Wrapped to `box`'s width from its top; centred lines or lines from the left. Returns the
    // height used.
    float paragraph(const std::string& s, bool bold, float size, const UiRect& box, bool centred,
                    const Color& c);

private:
    Painter& p_;
    const Letterbox& lb_;
};

}  // namespace engine
