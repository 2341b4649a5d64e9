#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/UiRect.h"
#include "engine/math/Vec2.h"
#include "render/ConsentFormState.h"
#include "render/Letterbox.h"

namespace engine {

// Lays out the consent service's form over everything else, adverts included (ConsentFormDrawer
// paints it): a dimmed screen and a card with a title, the explanation and the page's buttons.
// Rectangles are in screen pixels, origin bottom left and y up, as the pointer reports them.
// The form is modal: every press while it is up belongs to it.
class ConsentFormOverlay {
public:
    enum class Hit {
        none,  // no form: the game gets the press
        blocked,
        consent,
        doNotConsent,
        manage,
        close,               // privacy options: leave them as they are
        personalisedSwitch,  // manage page
        confirm,             // manage page
        back                 // manage page: to the page it came from
    };

    // The buttons of a page, top to bottom.
    static std::vector<Hit> buttons(const ConsentFormState& state);
    static std::string label(const ConsentFormState& state, Hit button);
    static std::string title(const ConsentFormState& state);
    static std::string body(const ConsentFormState& state);

    static UiRect cardRect(Vec2 screenSize);
    // Empty when the page has no such button.
    static UiRect buttonRect(const ConsentFormState& state, Hit button, Vec2 screenSize);
    static Hit hitTest(const std::optional<ConsentFormState>& state, Vec2 screenSize, Vec2 point);


    // Where the window and the screenshots learn what form is up; main thread only.
    static void setSource(std::function<std::optional<ConsentFormState>()> source);
    static std::optional<ConsentFormState> current();

    // Seen by the tests.
    static constexpr Color kBackdrop{0.04f, 0.05f, 0.08f, 0.72f};
    static constexpr Color kCard{1, 1, 1, 1};
    static constexpr Color kPrimary{0.10f, 0.45f, 0.91f, 1};
    // The card's inner margin, in units of a 1080-pixel-wide screen.
    static constexpr float kPadding = 60;
};

}  // namespace engine
