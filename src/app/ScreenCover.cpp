/*
 * Joins the engine as a system for its own lifetime, silencing input through a test and holding
 * the clock once a frame.
 */
#include "app/ScreenCover.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "services/SimulatedAds.h"
#include "services/SimulatedConsent.h"

ScreenCover::ScreenCover(engine::Engine& engine, engine::Input& input,
                         const engine::SimulatedAds& ads, const engine::SimulatedConsent& consent)
    : engine_(engine), input_(input), ads_(ads) {
    engine_.addSystem(this);
    // The test captures both services by reference, so they must live until the destructor clears
    // it.
    input_.setCoverTest([&ads, &consent] {
        return ads.currentShowing().has_value() || consent.pendingForm().has_value();
    });
}

ScreenCover::~ScreenCover() {
    input_.setCoverTest(nullptr);
    engine_.removeSystem(this);
}

void ScreenCover::beforeFrame() {
    engine_.time().hold(engine::Time::Hold::Cover, ads_.currentShowing().has_value());
}
