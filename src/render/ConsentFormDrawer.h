#pragma once

#include "render/ConsentFormState.h"
#include "render/Letterbox.h"

namespace engine {

class Painter;

// Paints the consent form that ConsentFormOverlay lays out: a dimmed screen and a card with a
// title, the explanation and the page's buttons.
class ConsentFormDrawer {
public:
    static void draw(Painter& painter, const Letterbox& letterbox, const ConsentFormState& state);
};

}  // namespace engine
