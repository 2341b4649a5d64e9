#include "render/ConsentFormOverlay.h"

#include <algorithm>
#include <utility>

#include "render/ScreenPen.h"

namespace engine {
namespace {

using Hit = ConsentFormOverlay::Hit;
using Page = ConsentFormState::Page;

constexpr Color kInk{0.11f, 0.12f, 0.15f, 1};
constexpr Color kMuted{0.36f, 0.38f, 0.44f, 1};
constexpr Color kSecondary{0.92f, 0.94f, 0.98f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kSwitchOff{0.70f, 0.72f, 0.76f, 1};

// Layout in units of a 1080-pixel-wide screen.
constexpr float kButtonHeight = 118;
constexpr float kButtonGap = 26;
constexpr float kPadding = 60;
constexpr float kTitleSize = 60;
constexpr float kBodySize = 38;
constexpr float kLabelSize = 44;

float unit(Vec2 screen) {
    return screen.x / 1080;
}

bool primary(Hit button) {
    return button == Hit::consent || button == Hit::confirm;
}

std::function<std::optional<ConsentFormState>()>& source() {
    static std::function<std::optional<ConsentFormState>()> s;
    return s;
}

void drawSwitch(ScreenPen& pen, const UiRect& button, bool on, float u) {
    UiRect track{button.xMax - 40 * u - 120 * u, button.center().y - 32 * u, button.xMax - 40 * u,
                 button.center().y + 32 * u};
    pen.rect(track, 32 * u, on ? ConsentFormOverlay::kPrimary : kSwitchOff);
    float r = 26 * u;
    pen.disc({on ? track.xMax - 32 * u : track.xMin + 32 * u, track.center().y}, r, kWhite);
}

}  // namespace

std::vector<Hit> ConsentFormOverlay::buttons(const ConsentFormState& s) {
    switch (s.page) {
        case Page::consent:
            return {Hit::consent, Hit::doNotConsent, Hit::manage};
        case Page::privacyOptions:
            return {Hit::consent, Hit::doNotConsent, Hit::manage, Hit::close};
        case Page::manageOptions:
            return {Hit::personalisedSwitch, Hit::confirm, Hit::back};
    }
    return {};
}

std::string ConsentFormOverlay::label(const ConsentFormState& s, Hit button) {
    switch (button) {
        case Hit::consent:
            return "Consent";
        case Hit::doNotConsent:
            return "Do not consent";
        case Hit::manage:
            return "Manage options";
        case Hit::close:
            return "Close";
        case Hit::personalisedSwitch:
            return std::string("Personalised ads: ") + (s.personalisedAds ? "On" : "Off");
        case Hit::confirm:
            return "Confirm choices";
        case Hit::back:
            return "Back";
        case Hit::none:
        case Hit::blocked:
            break;
    }
    return {};
}

std::string ConsentFormOverlay::title(const ConsentFormState& s) {
    switch (s.page) {
        case Page::consent:
            return s.appName + " asks for your consent to use your personal data";
        case Page::privacyOptions:
            return "Privacy options";
        case Page::manageOptions:
            return "Manage options";
    }
    return {};
}

std::string ConsentFormOverlay::body(const ConsentFormState& s) {
    const std::string purposes =
        "\u2022 Store and/or access information on a device\n"
        "\u2022 Personalised advertising and content\n"
        "\u2022 Advertising and content measurement\n"
        "\u2022 Develop and improve services";
    switch (s.page) {
        case Page::consent:
            return s.appName + " and its partners would like to:\n" + purposes +
                   "\nYou can change your choice at any time from the settings.";
        case Page::privacyOptions:
            return "You can change the choice you made about how " + s.appName +
                   " and its partners use your data:\n" + purposes;
        case Page::manageOptions:
            return "Storing information on your device and measuring adverts are needed to "
                   "show adverts at all. Personalised advertising is your choice.";
    }
    return {};
}

UiRect ConsentFormOverlay::cardRect(Vec2 screen) {
    return {screen.x * 0.06f, screen.y * 0.16f, screen.x * 0.94f, screen.y * 0.84f};
}

UiRect ConsentFormOverlay::buttonRect(const ConsentFormState& s, Hit button, Vec2 screen) {
    std::vector<Hit> list = buttons(s);
    auto it = std::find(list.begin(), list.end(), button);
    if (it == list.end()) return {};
    float u = unit(screen);
    UiRect card = cardRect(screen);
    // Stacked from the card's foot, the first button highest.
    auto fromBottom = static_cast<float>(list.end() - it - 1);
    float y0 = card.yMin + kPadding * u + fromBottom * (kButtonHeight + kButtonGap) * u;
    return {card.xMin + kPadding * u, y0, card.xMax - kPadding * u, y0 + kButtonHeight * u};
}

Hit ConsentFormOverlay::hitTest(const std::optional<ConsentFormState>& s, Vec2 screen, Vec2 p) {
    if (!s) return Hit::none;
    for (Hit b : buttons(*s))
        if (buttonRect(*s, b, screen).contains(p)) return b;
    return Hit::blocked;
}

void ConsentFormOverlay::draw(Painter& painter, const Letterbox& lb, const ConsentFormState& s) {
    ScreenPen pen(painter, lb);
    Vec2 screen = lb.logical;
    float u = unit(screen);
    pen.rect({0, 0, screen.x, screen.y}, 0, kBackdrop);
    UiRect card = cardRect(screen);
    pen.rect(card, 40 * u, kCard);

    UiRect text{card.xMin + kPadding * u, card.yMin, card.xMax - kPadding * u,
                card.yMax - kPadding * u};
    float used = pen.paragraph(title(s), true, kTitleSize * u, text, true, kInk);
    text.yMax -= used + 36 * u;
    pen.paragraph(body(s), false, kBodySize * u, text, false, kMuted);

    for (Hit b : buttons(s)) {
        UiRect r = buttonRect(s, b, screen);
        pen.rect(r, r.height() / 2, primary(b) ? kPrimary : kSecondary);
        if (b == Hit::personalisedSwitch) {
            UiRect left{r.xMin + 40 * u, r.yMin, r.xMax - 200 * u, r.yMax};
            pen.text(label(s, b), false, kLabelSize * u, left.center(), left.width(), kInk);
            drawSwitch(pen, r, s.personalisedAds, u);
            continue;
        }
        UiRect inner{r.xMin + 30 * u, r.yMin, r.xMax - 30 * u, r.yMax};
        pen.text(label(s, b), true, kLabelSize * u, inner.center(), inner.width(),
                 primary(b) ? kWhite : kPrimary);
    }
}

void ConsentFormOverlay::setSource(std::function<std::optional<ConsentFormState>()> s) {
    source() = std::move(s);
}

std::optional<ConsentFormState> ConsentFormOverlay::current() {
    return source() ? source()() : std::nullopt;
}

}  // namespace engine
