/*
 * Opens the consent popup through the shared rig and presses its buttons, either by path through
 * the UI system or by calling the component. Saving, revealing the splash items and raising the
 * hooks happen within the press, while the popup object itself goes in the next frame. The tests
 * therefore check effects first, run one frame, and then check that the popup is gone.
 */
#include "game/analytics/GDPRPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsentPopupRig.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiSystem.h"

using Strings = std::vector<std::string>;

namespace {

using GDPRPopupTest = ConsentPopupRig;

TEST_F(GDPRPopupTest, AcceptSavesTheChoiceRevealsTheSplashItemsAndCloses) {
    engine::Ref<engine::Object> popup(open("Popups/GDPR_Popup"));
    ASSERT_TRUE(popup);
    EXPECT_EQ(hooks, Strings{"gdpr shown"});
    EXPECT_FALSE(itemsShown());

    ASSERT_TRUE(engine::UiSystem::clickButton(*game, "GDPR_Popup/Panel/AcceptButton"));
    EXPECT_EQ(store->getInt("GDPR", -1), 1);
    EXPECT_TRUE(GDPRHandler::CheckGDPRStatus());
    EXPECT_TRUE(itemsShown());
    EXPECT_TRUE(handler->splashItems.empty());
    EXPECT_EQ(hooks, (Strings{"gdpr shown", "gdpr accepted", "gdpr closed"}));
    game->frame(1.0f / 60);
    EXPECT_FALSE(popup);
}

// Neither button counts as an answer: the popup stays, nothing is stored and the items stay
// hidden. Hooks and log are cleared for each button so that one cannot pass on the other's output.
TEST_F(GDPRPopupTest, PrivacyAndTermsOpenTheSettingsAddressesAndStayOpen) {
    struct Case {
        const char* button;
        std::string address;
        const char* hook;
    };
    const Case cases[] = {
        {"PrivacyButton", settings->privacyPolicyUrl(), "privacy"},
        {"TermsButton", settings->termsOfServiceUrl(), "terms"},
    };
    engine::Ref<engine::Object> popup(open("Popups/GDPR_Popup"));
    ASSERT_TRUE(popup);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        hooks.clear();
        log.clear();
        ASSERT_TRUE(
            engine::UiSystem::clickButton(*game, std::string("GDPR_Popup/Panel/") + c.button));
        game->frame(1.0f / 60);
        EXPECT_TRUE(logged("Open URL: " + c.address));
        EXPECT_EQ(hooks, Strings{c.hook});
        EXPECT_TRUE(popup);
        EXPECT_EQ(store->getInt("GDPR", -1), -1);
        EXPECT_FALSE(itemsShown());
    }
}

// The addresses come from the handler, so without one the privacy button opens nothing. Saving the
// choice does not depend on it.
TEST_F(GDPRPopupTest, WithoutAHandlerAcceptStillSavesAndCloses) {
    game->destroy(handler->object());
    game->frame(1.0f / 60);
    ASSERT_EQ(GDPRHandler::Instance, nullptr);
    engine::Ref<engine::Object> popup(open("Popups/GDPR_Popup"));
    popup->getComponent<GDPRPopup>()->PrivacyBtnClicked();
    EXPECT_FALSE(logged("Open URL: " + settings->privacyPolicyUrl()));
    popup->getComponent<GDPRPopup>()->AcceptBtnClicked();
    EXPECT_EQ(store->getInt("GDPR", -1), 1);
    game->frame(1.0f / 60);
    EXPECT_FALSE(popup);
}

// No frame runs between the calls, so the second still reaches a live component and must be
// ignored there.
TEST_F(GDPRPopupTest, ClosingTwiceInOneFrameRaisesTheClosedHookOnce) {
    engine::Object* popup = open("Popups/GDPR_Popup");
    auto* gdpr = popup->getComponent<GDPRPopup>();
    gdpr->ClosePopup();
    gdpr->ClosePopup();
    EXPECT_EQ(hooks, (Strings{"gdpr shown", "gdpr closed"}));
}

}  // namespace
