/*
 * Places the advert rectangles and decides what a click on them means. The drawer uses the same
 * rectangles, so what is painted and what is clickable agree. A stored callback supplies the
 * current state.
 */
#include "render/AdOverlay.h"

#include <algorithm>
#include <utility>


namespace engine {
namespace {

std::function<AdOverlayState()>& source() {
    static std::function<AdOverlayState()> s;
    return s;
}

}  // namespace

bool AdOverlay::shown(const AdOverlayState::Banner& b) {
    return b.visible && b.hasCreative && b.height > 0;
}

UiRect AdOverlay::closeButtonRect(Vec2 screen) {
    // Both sizes follow the width: at 1080 pixels the side is 97.2 and the margin 37.8.
    float side = screen.x * 0.09f, margin = screen.x * 0.035f;
    return {screen.x - margin - side, screen.y - margin - side, screen.x - margin,
            screen.y - margin};
}

UiRect AdOverlay::bannerRect(Vec2 screen, float height) {
    return {0, 0, screen.x, std::min(height, screen.y)};
}

void AdOverlay::setSource(std::function<AdOverlayState()> s) {
    source() = std::move(s);
}

AdOverlayState AdOverlay::current() {
    // Calling an empty std::function throws, so without a source the state is the default one: no
    // adverts.
    return source() ? source()() : AdOverlayState{};
}

AdOverlay::Hit AdOverlay::hitTest(const AdOverlayState& state, Vec2 screen, Vec2 point) {
    // Tested before the banners, which a full-screen advert covers.
    if (state.fullScreen)
        return closeButtonRect(screen).contains(point) ? Hit::close : Hit::blocked;
    for (const AdOverlayState::Banner& b : state.banners)
        if (shown(b) && bannerRect(screen, b.height).contains(point)) return Hit::banner;
    return Hit::none;
}

}  // namespace engine
