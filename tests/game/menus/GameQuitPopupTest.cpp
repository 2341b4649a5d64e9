/*
 * Opens the quit popup through the game state machine and checks that Quit raises the
 * application's quit request, while Resume returns to the main menu and removes the popup.
 */
#include "game/menus/GameQuitPopup.h"

#include <gtest/gtest.h>

#include "PopupFlowRig.h"
#include "engine/device/Application.h"

using S = GameState;

namespace {

TEST(GameQuitPopupTest, QuitEndsTheRunAndResumeGoesBack) {
    PopupFlowRig rig;
    rig.states->ChangeGameState(S::GAME_QUIT);
    rig.step();
    auto* popup = rig.find<GameQuitPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(rig.buttonLabelled(popup->object(), "Quit"), nullptr);
    ASSERT_NE(rig.buttonLabelled(popup->object(), "Resume"), nullptr);

    popup->OnButtonPressEvent("Other");
    EXPECT_FALSE(engine::Application::quitRequested());
    ASSERT_TRUE(rig.click(popup->object(), "Quit"));
    EXPECT_TRUE(engine::Application::quitRequested());
    // Clears the request raised by Quit; left set, it would fail the last check, that Resume asks
    // for no quit.
    engine::Application::clearQuitRequest();

    ASSERT_TRUE(rig.click(popup->object(), "Resume"));
    rig.step();
    EXPECT_EQ(rig.state(), S::MAINMENU);
    EXPECT_EQ(rig.count<GameQuitPopup>(), 0u);
    EXPECT_FALSE(engine::Application::quitRequested());
}

}  // namespace
