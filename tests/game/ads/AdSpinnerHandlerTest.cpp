/*
 * Exercises the spinner that freezes the game while an advert loads, against the rig's simulated
 * ads and recorded analytics. Showing it sets the time scale to 0 and raises the flags; it ends
 * when the awaited format loads, when the wait runs out or when its object is switched off. Each
 * ending must restore the time scale and log one Close event. The two formats behave alike, so the
 * main tests loop over a table of member pointers.
 */
#include "game/ads/AdSpinnerHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "AdsTestRig.h"
#include "engine/core/Object.h"

namespace {

class AdSpinnerHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.startUp();
        auto& hud = rig.engine->createObject("HUD");
        spinnerObject = &rig.engine->createObject("AdLoading", &hud);
        spinnerObject->setActive(false);
        spinner = hud.addComponent<AdSpinnerHandler>();
        spinner->spinnerObject = spinnerObject;
        // The frame lets the new components start; clearing the records afterwards keeps start-up
        // events out of the counts.
        rig.step();
        rig.clearRecords();
    }
    float timeScale() const { return rig.engine->time().timeScale(); }
    // Everything a wait changes must be back: the three flags, the spinner object and the time
    // scale. One left behind, such as a time scale of 0, makes this false.
    bool idle() const {
        return !spinner->isShowingSpinner && !spinner->isRewardedAd && !spinner->isIntertitialAd &&
               !spinnerObject->activeSelf() && timeScale() == 1.0f;
    }
    int design(const char* id) const {
        return rig.analytics.countDesign(std::string("Admob:") + id);
    }
    // The ad manager logs its own events; only the spinner's count here.
    std::size_t spinnerEvents() const {
        auto all = rig.analytics.designEvents();
        return static_cast<std::size_t>(std::count_if(
            all.begin(), all.end(),
            [](const std::string& e) { return e.find(":Spinner:") != std::string::npos; }));
    }

    AdsRig rig;
    engine::Object* spinnerObject = nullptr;
    AdSpinnerHandler* spinner = nullptr;
};

// The spinner as seen by one advert format, held as member pointers so that one test body serves
// both. The members named other belong to the opposite format and are used to try to disturb the
// wait.
struct Wait {
    void (AdSpinnerHandler::*show)();
    void (AdSpinnerHandler::*other)();
    void (AdSpinnerHandler::*loaded)();
    void (AdSpinnerHandler::*otherLoaded)();
    bool AdSpinnerHandler::*flag;
    const char* prefix;
};

const Wait kWaits[] = {
    {&AdSpinnerHandler::ShowInterstitialAdSpinner, &AdSpinnerHandler::ShowRewardedAdSpinner,
     &AdSpinnerHandler::OnIAdLoaded, &AdSpinnerHandler::OnRAdLoaded,
     &AdSpinnerHandler::isIntertitialAd, "iAd"},
    {&AdSpinnerHandler::ShowRewardedAdSpinner, &AdSpinnerHandler::ShowInterstitialAdSpinner,
     &AdSpinnerHandler::OnRAdLoaded, &AdSpinnerHandler::OnIAdLoaded,
     &AdSpinnerHandler::isRewardedAd, "rAd"},
};

TEST_F(AdSpinnerHandlerTest, WaitFreezesTheGameIgnoresASecondRequestAndTimesOut) {
    for (const Wait& w : kWaits) {
        SCOPED_TRACE(w.prefix);
        // Both formats share one spinner and one set of records, so the counts start again for
        // each pass.
        rig.clearRecords();
        const std::string p = w.prefix;
        std::invoke(w.show, *spinner);
        EXPECT_EQ(timeScale(), 0.0f);
        EXPECT_TRUE(spinner->isShowingSpinner);
        EXPECT_TRUE(std::invoke(w.flag, *spinner));
        EXPECT_TRUE(spinnerObject->activeSelf());
        EXPECT_EQ(design((p + ":Spinner:Show").c_str()), 1);

        std::invoke(w.other, *spinner);
        std::invoke(w.show, *spinner);
        std::invoke(w.otherLoaded, *spinner);  // the other format's news changes nothing
        // Still only the first Show event: neither the other format, nor a repeat of the same
        // request, nor the wrong load has logged anything.
        EXPECT_EQ(spinnerEvents(), 1u);
        EXPECT_TRUE(spinner->isShowingSpinner);

        // The two runs stop 0.1 s before and 0.1 s after the limit, so the timeout is pinned down
        // from both sides.
        rig.run(Utilities::SPINNER_AD_LOAD_WAIT - 0.1);  // real time: runs while frozen
        EXPECT_TRUE(spinner->isShowingSpinner);
        rig.run(0.2);
        EXPECT_TRUE(idle());
        EXPECT_EQ(design((p + ":Spinner:Close").c_str()), 1);
    }
}

TEST_F(AdSpinnerHandlerTest, AvailabilityClosesAtOnceAndOnlyOnce) {
    for (const Wait& w : kWaits) {
        SCOPED_TRACE(w.prefix);
        rig.clearRecords();
        const std::string p = w.prefix;
        std::invoke(w.show, *spinner);
        rig.run(1.5);  // the simulated load has filled
        std::invoke(w.loaded, *spinner);
        EXPECT_TRUE(idle()) << "closed in the same frame";
        EXPECT_EQ(design((p + ":Spinner:Loaded").c_str()), 1);
        EXPECT_EQ(design((p + ":Spinner:Close").c_str()), 1);
        // Runs past the point where the original wait would have ended: a timeout still pending
        // would log a second Close.
        rig.run(Utilities::SPINNER_AD_LOAD_WAIT);
        EXPECT_EQ(design((p + ":Spinner:Close").c_str()), 1);
        // The load may have put an advert on screen; it is closed so the next format starts with a
        // free screen.
        rig.sim->closeCurrent();
        rig.step();
    }
}

TEST_F(AdSpinnerHandlerTest, InterstitialIsShownOnlyForAWaitInProgress) {
    rig.engine->time().setTimeScale(1);
    rig.manager->LoadInterstitial();
    ASSERT_TRUE(rig.runUntil([&] { return rig.manager->IsInterstitialAdReady(); }));
    // An advert is ready but nobody is waiting for it, so the news must neither show it nor log a
    // spinner event.
    spinner->OnIAdLoaded();
    rig.step();
    EXPECT_FALSE(rig.sim->isShowing());
    EXPECT_EQ(spinnerEvents(), 0u);

    spinner->ShowInterstitialAdSpinner();
    spinner->OnIAdLoaded();
    rig.step();
    EXPECT_TRUE(rig.sim->isShowing());
}

TEST_F(AdSpinnerHandlerTest, ZeroWaitClosesOnTheNextFrame) {
    Utilities::SPINNER_AD_LOAD_WAIT = 0;
    spinner->ShowRewardedAdSpinner();
    // Even a zero wait does not close inside the call itself; the close comes with the next frame.
    EXPECT_TRUE(spinner->isShowingSpinner);
    rig.step();
    EXPECT_TRUE(idle());
    EXPECT_EQ(design("rAd:Spinner:Close"), 1);
}

TEST_F(AdSpinnerHandlerTest, LeavingTheSceneMidWaitDoesNotLeaveTheGameFrozen) {
    spinner->ShowInterstitialAdSpinner();
    // No frame runs after this, so the clean-up must happen during the deactivation itself;
    // waiting for a later update would leave the game frozen.
    spinner->object().setActive(false);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(spinner->isShowingSpinner);
    EXPECT_EQ(design("iAd:Spinner:Close"), 1);
}

}  // namespace
