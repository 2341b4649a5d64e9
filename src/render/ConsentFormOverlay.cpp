/*
 * Decides which buttons and texts each consent page has, where they lie and what a press hits. The
 * list from buttons() is the base: buttonRect stacks by position in it, and hitTest walks it.
 * Sizes scale with the screen width, while the card's height follows the screen height. The state
 * on show comes from a callback that has to be set first; without one there is no form.
 */
#include "render/ConsentFormOverlay.h"

#include <algorithm>
#include <utility>


namespace engine {
namespace {

using Hit = ConsentFormOverlay::Hit;
using Page = ConsentFormState::Page;


// Layout in units of a 1080-pixel-wide screen.
constexpr float kButtonHeight = 118;
constexpr float kButtonGap = 26;

float unit(Vec2 screen) {
    // At 540 pixels wide a unit is half a pixel, so a button of 118 units is 59 pixels high.
    return screen.x / 1080;
}

constexpr float kPadding = ConsentFormOverlay::kPadding;

// The callback lives in a function-local static, so it is built on first use and does not depend
// on the order in which globals are set up.
std::function<std::optional<ConsentFormState>()>& source() {
    static std::function<std::optional<ConsentFormState>()> s;
    return s;
}

}  // namespace

// The order is also the layout: adding a button to a page pushes those before it higher up the
// card.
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
            // The label tells the switch's state in words, so it changes with personalisedAds.
            return std::string("Personalised ads: ") + (s.personalisedAds ? "On" : "Off");
        case Hit::confirm:
            return "Confirm choices";
        case Hit::back:
            return "Back";
        // These are answers of hitTest and not buttons, so they get an empty label. Listing them
        // lets the compiler warn when a new Hit value is left out.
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
    // Leaves 6% of the width free at the sides and 16% of the height above and below.
    return {screen.x * 0.06f, screen.y * 0.16f, screen.x * 0.94f, screen.y * 0.84f};
}

UiRect ConsentFormOverlay::buttonRect(const ConsentFormState& s, Hit button, Vec2 screen) {
    std::vector<Hit> list = buttons(s);
    auto it = std::find(list.begin(), list.end(), button);
    // A button from another page gets an empty rectangle instead of a position computed from the
    // end of the list.
    if (it == list.end()) return {};
    float u = unit(screen);
    UiRect card = cardRect(screen);
    // Stacked from the card's foot, the first button highest.
    auto fromBottom = static_cast<float>(list.end() - it - 1);
    // With three buttons the first has fromBottom 2, so it starts 60 + 2 * (118 + 26) = 348 units
    // above the card's foot; the last starts at 60.
    float y0 = card.yMin + kPadding * u + fromBottom * (kButtonHeight + kButtonGap) * u;
    return {card.xMin + kPadding * u, y0, card.xMax - kPadding * u, y0 + kButtonHeight * u};
}

Hit ConsentFormOverlay::hitTest(const std::optional<ConsentFormState>& s, Vec2 screen, Vec2 p) {
    // No form means the press goes on to whatever lies below, unlike a press beside the buttons.
    if (!s) return Hit::none;
    for (Hit b : buttons(*s))
        if (buttonRect(*s, b, screen).contains(p)) return b;
    // Anywhere else, on the card or on the dimmed screen, the press is swallowed and the form
    // stays modal.
    return Hit::blocked;
}

void ConsentFormOverlay::setSource(std::function<std::optional<ConsentFormState>()> s) {
    source() = std::move(s);
}

std::optional<ConsentFormState> ConsentFormOverlay::current() {
    // An empty callback must not be called, since std::function would throw; it reads as no form.
    return source() ? source()() : std::nullopt;
}

}  // namespace engine
