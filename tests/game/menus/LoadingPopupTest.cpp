/*
 * Walks the loading popup through its timeline for three target paths: a wait with an empty bar, a
 * quick fill, a hold at full, then the change of state and scene. Time moves only through the
 * rig's step and run, so each check depends on the sum of the runs before it.
 */
#include "game/menus/LoadingPopup.h"

#include <gtest/gtest.h>

#include <vector>

#include "PopupFlowRig.h"
#include "engine/ui/Image.h"

using S = GameState;

namespace {

struct LoadCase {
    const char* path;
    S endState;
    const char* endScene;
    // Listed bottom first, so the last entry is the state the player is in.
    std::vector<S> endStack;
};

class LoadingPopupTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadingPopupTest, FillsLoadsAndMovesTheGameOn) {
    const LoadCase& c = GetParam();
    PopupFlowRig rig(PH_TEST_FIXTURES "/menus-data");
    rig.engine().loadSceneNow("Scenes/MainGame");
    Utilities::nextSceneToLoadPath = c.path;
    // A session's worth of screens below the load.
    for (S s : {S::LOADING, S::GAMEPLAY, S::LEVEL_COMPLETE}) rig.states->ChangeGameState(s);
    // The stack now ends in LOADING over three session states, and none of them may be left in
    // endStack.
    rig.states->ChangeGameState(S::LOADING);
    rig.step();
    auto* popup = rig.find<LoadingPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->fillerImage->fillAmount, 0.0f);

    rig.run(0.95);
    EXPECT_EQ(popup->fillerImage->fillAmount, 0.0f) << "a second of waiting first";
    // The load ends within a frame, so the rest of the bar fills at ten times the rate.
    rig.run(0.2);
    ASSERT_EQ(rig.find<LoadingPopup>(), popup) << "the popup survives the load it performs";
    EXPECT_EQ(popup->fillerSpeed, 10.0f);
    EXPECT_EQ(popup->fillerImage->fillAmount, 1.0f);
    EXPECT_EQ(rig.state(), S::LOADING);

    // The clock stands near 1.15 s and goes to 1.95 s here. The bar filled after the 1 s mark, so
    // its one-second hold cannot be over yet; the last 0.2 s reaches 2.15 s, past the latest
    // possible end.
    rig.run(0.8);
    EXPECT_EQ(rig.state(), S::LOADING) << "the full bar stays up for a second";
    rig.run(0.2);
    EXPECT_EQ(rig.state(), c.endState);
    EXPECT_EQ(rig.states->states, c.endStack) << "the stack says where the player is";
    EXPECT_EQ(rig.count<LoadingPopup>(), 0u);
    EXPECT_EQ(rig.engine().sceneName(), c.endScene);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LoadingPopupTest,
    ::testing::Values(LoadCase{"Scenes/MainMenu", S::MAINMENU, "MainMenu", {S::MAINMENU}},
                      LoadCase{"Scenes/MainGame", S::GAMEPLAY, "MainGame",
                               {S::MAINMENU, S::GAMEPLAY}},
                      // Unchecked path: the old scene stays, the game moves on.
                      LoadCase{"Scenes/Missing", S::MAINMENU, "MainGame", {S::MAINMENU}}),
    [](const ::testing::TestParamInfo<LoadCase>& c) {
        // GoogleTest allows no slash in a test name, so "Scenes/MainMenu" becomes "MainMenu".
        // Without a slash, npos + 1 wraps to 0 and the whole path is kept.
        std::string name = c.param.path;
        return name.substr(name.find('/') + 1);
    });

}  // namespace
