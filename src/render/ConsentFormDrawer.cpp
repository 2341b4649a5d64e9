/*
 * Paints the consent form from back to front: backdrop, card, title, body text, then the page's
 * buttons. Texts, rectangles and the button list come from ConsentFormOverlay, so the picture
 * matches what its hit test answers. The title is set first because its measured height decides
 * where the body begins.
 */
#include "render/ConsentFormDrawer.h"

#include "render/ConsentFormOverlay.h"
#include "render/ScreenPen.h"

namespace engine {
namespace {

using Hit = ConsentFormOverlay::Hit;

constexpr Color kInk{0.11f, 0.12f, 0.15f, 1};
constexpr Color kMuted{0.36f, 0.38f, 0.44f, 1};
constexpr Color kSecondary{0.92f, 0.94f, 0.98f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kSwitchOff{0.70f, 0.72f, 0.76f, 1};

// Sizes in units of a 1080-pixel-wide screen.
constexpr float kTitleSize = 60;
constexpr float kBodySize = 38;
constexpr float kLabelSize = 44;

float unit(Vec2 screen) {
    return screen.x / 1080;
}

bool primary(Hit button) {
    // These two get the filled look with white text; the other buttons are pale with coloured
    // text.
    return button == Hit::consent || button == Hit::confirm;
}

void drawSwitch(ScreenPen& pen, const UiRect& button, bool on, float u) {
    // The track is 120 by 64 units and ends 40 units short of the button's right edge.
    UiRect track{button.xMax - 40 * u - 120 * u, button.center().y - 32 * u, button.xMax - 40 * u,
                 button.center().y + 32 * u};
    pen.rect(track, 32 * u, on ? ConsentFormOverlay::kPrimary : kSwitchOff);
    float r = 26 * u;
    // The knob's centre is 32 units from the track's end and its radius is 26, which leaves a rim
    // of 6 units.
    pen.disc({on ? track.xMax - 32 * u : track.xMin + 32 * u, track.center().y}, r, kWhite);
}

}  // namespace

void ConsentFormDrawer::draw(Painter& painter, const Letterbox& lb, const ConsentFormState& s) {
    ScreenPen pen(painter, lb);
    Vec2 screen = lb.logical;
    float u = unit(screen);
    pen.rect({0, 0, screen.x, screen.y}, 0, ConsentFormOverlay::kBackdrop);
    UiRect card = ConsentFormOverlay::cardRect(screen);
    pen.rect(card, 40 * u, ConsentFormOverlay::kCard);

    // The text area is inset at the sides and top only; its lower edge is the card's own.
    UiRect text{card.xMin + ConsentFormOverlay::kPadding * u, card.yMin, card.xMax - ConsentFormOverlay::kPadding * u,
                card.yMax - ConsentFormOverlay::kPadding * u};
    float used = pen.paragraph(ConsentFormOverlay::title(s), true, kTitleSize * u, text, true, kInk);
    // With y pointing up, lowering yMax moves the start of the body below the title, however many
    // lines the title took, plus a gap of 36 units.
    text.yMax -= used + 36 * u;
    pen.paragraph(ConsentFormOverlay::body(s), false, kBodySize * u, text, false, kMuted);

    for (Hit b : ConsentFormOverlay::buttons(s)) {
        UiRect r = ConsentFormOverlay::buttonRect(s, b, screen);
        pen.rect(r, r.height() / 2, primary(b) ? ConsentFormOverlay::kPrimary : kSecondary);
        // The switch row has its own layout and skips the centred label below.
        if (b == Hit::personalisedSwitch) {
            // The 200 units kept free on the right hold the 40-unit margin, the 120-unit track and
            // a 40-unit gap before the label.
            UiRect left{r.xMin + 40 * u, r.yMin, r.xMax - 200 * u, r.yMax};
            pen.text(ConsentFormOverlay::label(s, b), false, kLabelSize * u, left.center(), left.width(), kInk);
            drawSwitch(pen, r, s.personalisedAds, u);
            continue;
        }
        UiRect inner{r.xMin + 30 * u, r.yMin, r.xMax - 30 * u, r.yMax};
        // The label is centred in a width 60 units narrower than the button, 30 on either side.
        pen.text(ConsentFormOverlay::label(s, b), true, kLabelSize * u, inner.center(), inner.width(),
                 primary(b) ? kWhite : ConsentFormOverlay::kPrimary);
    }
}

}  // namespace engine
