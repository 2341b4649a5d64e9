#pragma once

#include "render/Affine2D.h"

namespace engine {

class CharacterFigure;
class Painter;

// Draws a CharacterFigure from simple parts. toTarget maps the figure's local
// world units (origin at its feet, y up, not yet mirrored for facing) to
// target pixels.
class FigureDrawer {
public:
    static void draw(Painter& painter, const CharacterFigure& figure, const Affine2D& toTarget);
};

}  // namespace engine
