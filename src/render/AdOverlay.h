#pragma once

#include "engine/math/Color.h"
#include "engine/ui/UiRect.h"
#include "engine/math/Vec2.h"
#include "render/AdOverlayState.h"
#include "render/Letterbox.h"

namespace engine {

class Painter;

// Draws the adverts over the scene and the UI: a full-screen advert as a dark page with a card,
// a countdown and a close button, and a shown banner as a strip along the bottom. Rectangles
// are in screen pixels, origin bottom left and y up, as the pointer reports them.
class AdOverlay {
public:
    static void draw(Painter& painter, const Letterbox& letterbox, const AdOverlayState& state);

    static UiRect closeButtonRect(Vec2 screenSize);
    static UiRect bannerRect(Vec2 screenSize, float height);

    enum class Hit {
        none,     // the game gets the click
        blocked,  // a full-screen advert swallows it
        close,
        banner
    };
    static Hit hitTest(const AdOverlayState& state, Vec2 screenSize, Vec2 point);

    // Seen by the tests.
    static constexpr Color kBackdrop{0.05f, 0.05f, 0.07f, 0.94f};
    static constexpr Color kCloseButton{0.93f, 0.93f, 0.95f, 1};
    static constexpr Color kBanner{0.98f, 0.76f, 0.18f, 1};
};

}  // namespace engine
