/*
 * Paints the current adverts in screen pixels through a ScreenPen. A full-screen advert takes the
 * whole frame and ends the drawing; otherwise the shown banners are painted one by one. Positions
 * are fractions of the screen, while text sizes and corner radii scale with its width.
 */
#include "render/AdOverlayDrawer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "render/AdOverlay.h"
#include "render/ScreenPen.h"

namespace engine {
namespace {

constexpr Color kCard{0.98f, 0.98f, 1.0f, 1};
constexpr Color kCardAccent{0.25f, 0.45f, 0.95f, 1};
constexpr Color kInk{0.12f, 0.12f, 0.16f, 1};
constexpr Color kMuted{0.42f, 0.42f, 0.5f, 1};
constexpr Color kLight{0.92f, 0.92f, 0.96f, 1};
constexpr Color kReward{0.35f, 0.85f, 0.4f, 1};

std::string secondsText(double seconds) {
    // Rounds up so that the count shows 1 until time is really out: 4.2 gives "5 s", and a
    // negative rest gives "0 s".
    return std::to_string(static_cast<long long>(std::ceil(std::max(0.0, seconds)))) + " s";
}

// The line under the card, empty for a page that runs until closed.
std::string countdown(const AdOverlayState::FullScreen& ad) {
    if (ad.format == "banner") return {};
    // Rewarded adverts go by the earned flag, not the clock, so at zero seconds without the reward
    // the line still reads "Reward in 0 s".
    if (ad.format == "rewarded")
        return ad.rewardEarned ? "Reward earned!" : "Reward in " + secondsText(ad.secondsLeft);
    if (ad.watchedToEnd || ad.secondsLeft <= 0) return "Ended";
    return "Ends in " + secondsText(ad.secondsLeft);
}

std::string tagline(const std::string& format) {
    if (format == "appOpen") return "Welcome back!";
    if (format == "rewarded") return "Watch to the end for your reward";
    if (format == "banner") return "The advertiser's page";
    return "Thanks for playing";
}

void drawFullScreen(ScreenPen& pen, Vec2 screen, const AdOverlayState::FullScreen& ad) {
    float w = screen.x, h = screen.y;
    pen.rect({0, 0, w, h}, 0, AdOverlay::kBackdrop);
    // The card sits above the middle, leaving the countdown below it.
    UiRect card{w * 0.1f, h * 0.54f, w * 0.9f, h * 0.8f};
    // One unit is a pixel on a 1080-wide screen; at 540 wide, u is 0.5 and the 120-unit heading
    // becomes 60 pixels.
    float u = w / 1080;
    pen.rect(card, 36 * u, kCard);
    pen.rect({card.xMin, card.yMax - 28 * u, card.xMax, card.yMax}, 0, kCardAccent);
    // Leaves 40 units free on either side of the card's text.
    float inner = card.width() - 80 * u;
    float cx = card.center().x;
    pen.text("Advert", true, 120 * u, {cx, card.yMax - card.height() * 0.3f}, inner, kInk);
    pen.text(tagline(ad.format), false, 52 * u, {cx, card.yMax - card.height() * 0.56f}, inner,
             kInk);
    if (!ad.network.empty())
        pen.text(ad.network, false, 38 * u, {cx, card.yMin + card.height() * 0.16f}, inner, kMuted);
    std::string line = countdown(ad);
    pen.text(line, true, 64 * u, {w / 2, h * 0.4f}, w * 0.8f,
             ad.format == "rewarded" && ad.rewardEarned ? kReward : kLight);

    // Taken from AdOverlay so that the painted button is the area hitTest answers to.
    UiRect close = AdOverlay::closeButtonRect(screen);
    // A radius of half the width turns the square into a disc.
    pen.rect(close, close.width() / 2, AdOverlay::kCloseButton);
    Vec2 c = close.center();
    // The cross reaches 0.2 of the width from the centre along both axes, which keeps it inside
    // the disc.
    float arm = close.width() * 0.2f, stroke = close.width() * 0.06f;
    pen.segment({c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}, stroke, kInk);
    pen.segment({c.x - arm, c.y + arm}, {c.x + arm, c.y - arm}, stroke, kInk);
}

}  // namespace

void AdOverlayDrawer::draw(Painter& painter, const Letterbox& lb, const AdOverlayState& state) {
    ScreenPen pen(painter, lb);
    Vec2 screen = lb.logical;
    // A full-screen advert hides the banner, as it does on a phone.
    if (state.fullScreen) {
        drawFullScreen(pen, screen, *state.fullScreen);
        return;
    }
    for (const AdOverlayState::Banner& b : state.banners) {
        // The same test guards hitTest, so a banner that is not painted takes no clicks.
        if (!AdOverlay::shown(b)) continue;
        UiRect r = AdOverlay::bannerRect(screen, b.height);
        pen.rect(r, 0, AdOverlay::kBanner);
        pen.text("Advert", true, r.height() * 0.45f, r.center(), r.width() * 0.9f, kInk);
    }
}

}  // namespace engine
