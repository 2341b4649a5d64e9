/*
 * Presses the two buttons of the withdrawal popup, starting from a stored consent of 1, and
 * compares the hooks, the stored value and the popups left on the scene. Both buttons close the
 * popup; Yes also stores 0 and leads to the consent popup on the next frame.
 */
#include "game/analytics/ConsentWithdrawPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsentPopupRig.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiSystem.h"

using Strings = std::vector<std::string>;

namespace {

using ConsentWithdrawPopupTest = ConsentPopupRig;

TEST_F(ConsentWithdrawPopupTest, YesForgetsTheChoiceAndBringsTheConsentPopupBack) {
    GDPRHandler::SetGDPRStatus(1);
    engine::Ref<engine::Object> popup(open("Popups/ConsentWithdrawPopup"));
    ASSERT_TRUE(popup);
    EXPECT_EQ(hooks, Strings{"withdraw shown"});

    ASSERT_TRUE(engine::UiSystem::clickButton(*game, "ConsentWithdrawPopup/Panel/YesButton"));
    // The fallback of -1 tells a stored 0 from a key that was removed.
    EXPECT_EQ(store->getInt("GDPR", -1), 0);
    EXPECT_FALSE(GDPRHandler::CheckGDPRStatus());
    EXPECT_EQ(hooks, (Strings{"withdraw shown", "withdraw yes", "withdraw closed"}));
    // The closed popup goes and the consent popup reports itself shown during this frame; before
    // it, the hooks end with the closing.
    game->frame(1.0f / 60);
    EXPECT_FALSE(popup);
    ASSERT_NE(game->find("GDPR_Popup"), nullptr);
    EXPECT_NE(game->find("GDPR_Popup")->getComponent<GDPRPopup>(), nullptr);
    EXPECT_EQ(hooks.back(), "gdpr shown");
}

TEST_F(ConsentWithdrawPopupTest, NoLeavesEverythingAsItWas) {
    GDPRHandler::SetGDPRStatus(1);
    engine::Ref<engine::Object> popup(open("Popups/ConsentWithdrawPopup"));
    ASSERT_TRUE(engine::UiSystem::clickButton(*game, "ConsentWithdrawPopup/Panel/NoButton"));
    game->frame(1.0f / 60);
    EXPECT_FALSE(popup);
    EXPECT_EQ(store->getInt("GDPR", -1), 1);
    EXPECT_EQ(game->find("GDPR_Popup"), nullptr);
    EXPECT_EQ(hooks, (Strings{"withdraw shown", "withdraw no", "withdraw closed"}));
}

}  // namespace
