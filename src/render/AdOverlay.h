#pragma once

#include <functional>

#include "engine/math/Color.h"
#include "engine/ui/UiRect.h"
#include "engine/math/Vec2.h"
#include "render/AdOverlayState.h"
#include "render/Letterbox.h"

namespace engine {

// Lays out the adverts over the scene and the UI (AdOverlayDrawer paints them): a full-screen
// advert's close button and a shown banner's strip along the bottom. Rectangles are in screen
// pixels, origin bottom left and y up, as the pointer reports them.
class AdOverlay {
public:
    static UiRect closeButtonRect(Vec2 screenSize);
    static UiRect bannerRect(Vec2 screenSize, float height);

    enum class Hit {
        none,     // the game gets the click
        blocked,  // a full-screen advert swallows it
        close,
        banner
    };
    static Hit hitTest(const AdOverlayState& state, Vec2 screenSize, Vec2 point);
    // A banner that is on screen.
    static bool shown(const AdOverlayState::Banner& banner);
    // Where the screenshots learn what adverts are up; main thread only.
    static void setSource(std::function<AdOverlayState()> source);
    static AdOverlayState current();

    // Seen by the tests.
    static constexpr Color kBackdrop{0.05f, 0.05f, 0.07f, 0.94f};
    static constexpr Color kCloseButton{0.93f, 0.93f, 0.95f, 1};
    static constexpr Color kBanner{0.98f, 0.76f, 0.18f, 1};
};

}  // namespace engine
