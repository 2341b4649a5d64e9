/*
 * Runs the splash screen frame by frame and checks when its loading bar appears, how the bar fills
 * and when the main menu gets loaded. A parameterised timeline covers four kinds of start, with
 * times measured from the splash's first frame; two further tests look at the fill values
 * themselves and at a splash that has no bar. The loops stop once isSceneLoadCalled is set,
 * because the load that follows destroys the splash they are reading from.
 */
#include "game/menus/Splash.h"

#include <gtest/gtest.h>

#include <optional>

#include "MenuRig.h"
#include "engine/ui/Image.h"
#include "engine/device/Reachability.h"

namespace {

struct SplashCase {
    const char* name;
    bool advertShown;  // an interstitial or rewarded advert already shown in this run
    bool offline;
    // With a delay of 4, B is 2: the bar is due at 8 + 2 = 10 and filling takes 71 * 0.02 + 15 *
    // 0.04 = 2.02, so the load is due at 12.02.
    float splashDelay;
    double barAt;  // seconds after the splash's first frame; negative: never
    double loadAt;
};

// Filling takes 71 steps of B/100 and 15 of B/50, B being half the splash delay.
const SplashCase kCases[] = {
    {"Online", false, false, 10, 8 + 5, 8 + 5 + 5.05},
    {"AfterAnAdvert", true, false, 10, 1 + 5, 1 + 5 + 5.05},
    {"ShortDelay", false, false, 4, 8 + 2, 8 + 2 + 2.02},
    {"Offline", false, true, 10, -1, 4},
};

class SplashTimeline : public ::testing::TestWithParam<SplashCase> {
protected:
    // The offline flag is global state, so the Offline case would otherwise leak into whatever
    // test runs next.
    void TearDown() override { engine::Reachability::setOffline(false); }
};

TEST_P(SplashTimeline, ShowsTheBarAndLoadsTheMainMenuOnce) {
    const SplashCase& c = GetParam();
    MenuRig rig;
    PreferenceHandler::setSplashSceneTransisionDelay(c.splashDelay);
    Utilities::isAppOpenAd_NoDisplay = c.advertShown;
    engine::Reachability::setOffline(c.offline);

    engine::Object& bar = rig.engine().createObject("LoadingBar");
    bar.setActive(false);
    auto* fill = rig.engine().createObject("Fill", &bar).addComponent<engine::Image>();
    fill->fillAmount = 0;
    auto* splash = rig.engine().createObject("Splash").addComponent<Splash>();
    splash->LoadingBarFiller = fill;
    // Turns false when the splash is destroyed, which makes it possible to test the raw pointer
    // before using it.
    engine::Ref<Splash> alive(splash);

    std::optional<double> start, barShown, loaded;
    float lastFill = 0;
    bool fillWentBack = false;
    // The limit of 30 seconds lies well beyond the longest case (18.05) and ends the loop if the
    // load never comes.
    while (alive && !loaded && rig.engine().time().time() < 30) {
        rig.step();
        const double now = rig.engine().time().time();
        if (!start && splash->started()) start = now;
        if (!barShown && bar.activeSelf()) barShown = now;
        if (fill->fillAmount < lastFill) fillWentBack = true;
        lastFill = fill->fillAmount;
        if (splash->isSceneLoadCalled) loaded = now;
    }
    ASSERT_TRUE(start && loaded);
    const double frame = 1.0 / 60;
    // Each time is noted after a whole frame has run, hence the tolerance of two frames.
    EXPECT_NEAR(*loaded - *start, c.loadAt, 2 * frame);
    if (c.barAt < 0) {
        EXPECT_FALSE(barShown);
    } else {
        ASSERT_TRUE(barShown);
        EXPECT_NEAR(*barShown - *start, c.barAt, 2 * frame);
    }
    // This holds for the offline case too, where the bar stays hidden but its filler must still
    // end at 1. It is read before the next step, which replaces the scene.
    EXPECT_FLOAT_EQ(fill->fillAmount, 1);
    EXPECT_FALSE(fillWentBack);
    EXPECT_EQ(rig.countDesign("Splash"), 1);

    // The load happens in the next frame and takes the splash with it.
    rig.step();
    EXPECT_EQ(rig.engine().sceneName(), "MainMenu");
    EXPECT_FALSE(alive);
    // Ten more seconds would bring out a second splash event from a coroutine or timer that
    // outlived the scene change.
    rig.run(10);
    EXPECT_EQ(rig.countDesign("Splash"), 1);
}

INSTANTIATE_TEST_SUITE_P(Starts, SplashTimeline, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SplashCase>& p) {
                             return std::string(p.param.name);
                         });

// The bar holds still between a half and seven tenths, then fills in steps of 0.02
// (0.71, 0.73, ...).
TEST(SplashLoadingBar, SkipsTheStretchBetweenHalfAndSevenTenths) {
    MenuRig rig;
    PreferenceHandler::setSplashSceneTransisionDelay(2);
    engine::Object& bar = rig.engine().createObject("LoadingBar");
    auto* fill = rig.engine().createObject("Fill", &bar).addComponent<engine::Image>();
    auto* splash = rig.engine().createObject("Splash").addComponent<Splash>();
    splash->LoadingBarFiller = fill;
    engine::Ref<Splash> alive(splash);

    std::vector<float> seen;
    while (alive && !splash->isSceneLoadCalled && rig.engine().time().time() < 20) {
        rig.step();
        // Keeps a value only when it differs from the last one, so a long hold shows up as a
        // single entry.
        if (seen.empty() || seen.back() != fill->fillAmount) seen.push_back(fill->fillAmount);
    }
    for (float v : seen) {
        // The bounds sit 0.005 inside 0.5 and 0.7, so rounding in the summed steps does not count
        // as a value within the gap.
        EXPECT_FALSE(v > 0.505f && v < 0.695f) << v;
    }
    EXPECT_NE(
        std::find_if(seen.begin(), seen.end(), [](float v) { return std::abs(v - 0.5f) < 1e-4f; }),
        seen.end());
    EXPECT_NE(
        std::find_if(seen.begin(), seen.end(), [](float v) { return std::abs(v - 0.73f) < 1e-4f; }),
        seen.end());
}

// Without a bar to fill the splash must still leave.
TEST(SplashLoadingBar, LeavesEvenWithoutABar) {
    MenuRig rig;
    PreferenceHandler::setSplashSceneTransisionDelay(2);
    auto* splash = rig.engine().createObject("Splash").addComponent<Splash>();
    engine::Ref<Splash> alive(splash);
    while (alive && !splash->isSceneLoadCalled && rig.engine().time().time() < 20) rig.step();
    // The loop can also end because the splash is gone, so this must pass before the next line
    // reads from it.
    ASSERT_TRUE(alive);
    EXPECT_TRUE(splash->isSceneLoadCalled);
}

}  // namespace
