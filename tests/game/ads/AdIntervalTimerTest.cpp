/*
 * Runs an engine at 60 frames a second and checks that AdIntervalTimer adds game time to the
 * static Utilities::Timer. The component goes away with its object while the static total stays,
 * so the next component picks up from there.
 */
#include "game/ads/AdIntervalTimer.h"

#include <gtest/gtest.h>

#include "support/ScopedGlobals.h"
#include "game/core/Utilities.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace {

class AdIntervalTimerTest : public ::testing::Test {
protected:
    ScopedGlobals globals_;
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame; a plain cast could lose one to
        // floating-point error.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) e.frame(1.0f / 60);
    }
    AdIntervalTimer* make() {
        auto* t = e.createObject("HUD").addComponent<AdIntervalTimer>();
        // One frame lets the new component start and copy the stored total into its own timer.
        e.frame(1.0f / 60);
        return t;
    }
    engine::Engine e;
};

TEST_F(AdIntervalTimerTest, CountsOnlyUnpausedGameTimeFromTheStoredTotal) {
    Utilities::Timer = 10;
    AdIntervalTimer* t = make();
    EXPECT_FLOAT_EQ(t->timer, 10);
    t->StartADTimer();
    run(1);
    EXPECT_NEAR(Utilities::Timer, 11, 0.05);
    EXPECT_EQ(t->timer, Utilities::Timer);

    e.time().setTimeScale(0);  // pause button or spinner
    run(2);
    EXPECT_NEAR(Utilities::Timer, 11, 0.05);
    e.time().setTimeScale(1);

    t->PauseTimer();
    run(1);
    EXPECT_NEAR(Utilities::Timer, 11, 0.05);
    t->ResumeTimer();
    t->StartADTimer();  // started again by the next level: still one count per frame
    run(1);
    EXPECT_NEAR(Utilities::Timer, 12, 0.05);

    t->ResetTimerOnAd();
    EXPECT_EQ(t->timer, 0.0f);
    EXPECT_EQ(Utilities::Timer, 0.0f);
    // Counting goes on from zero after the reset without another StartADTimer.
    run(0.5);
    EXPECT_NEAR(Utilities::Timer, 0.5, 0.05);
}

TEST_F(AdIntervalTimerTest, CountingEndsWithTheSceneAndTheTotalCarriesOn) {
    AdIntervalTimer* first = make();
    first->StartADTimer();
    run(2);
    // The component dies with its object, so first must not be used from here on.
    e.destroy(first->object());
    run(1);
    const float carried = Utilities::Timer;
    EXPECT_NEAR(carried, 2, 0.05);
    AdIntervalTimer* next = make();
    EXPECT_EQ(next->timer, carried);
}

}  // namespace
