#pragma once

#include "render/AdOverlayState.h"
#include "render/Letterbox.h"

namespace engine {

class Painter;

// Paints the adverts that AdOverlay lays out: a full-screen advert as a dark page with a card,
// a countdown and a close button, and a shown banner as a strip along the bottom.
class AdOverlayDrawer {
public:
    static void draw(Painter& painter, const Letterbox& letterbox, const AdOverlayState& state);
};

}  // namespace engine
