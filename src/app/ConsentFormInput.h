#pragma once

#include <optional>
#include <string>

#include "engine/math/Vec2.h"
#include "render/ConsentFormOverlay.h"
#include "render/ConsentFormState.h"

namespace engine {
class SimulatedConsent;
}

// The player in front of the simulated consent service's form: what the window shows of it
// (including the manage page, which the service leaves to its frontend) and what a tap on it
// does.
class ConsentFormInput {
public:
    explicit ConsentFormInput(engine::SimulatedConsent& consent, std::string appName = {});

    // Nothing while no form is up.
    std::optional<engine::ConsentFormState> state();
    // A press in screen pixels; true when a form was up and took it.
    bool press(engine::Vec2 screenSize, engine::Vec2 point);
    // A tap on that button of the page on screen; false when it has no such button.
    bool choose(engine::ConsentFormOverlay::Hit button);

private:
    engine::SimulatedConsent& consent_;
    std::string appName_;
    bool managing_ = false;
    // Opt-in: every purpose starts switched off.
    bool personalisedAds_ = false;
};
