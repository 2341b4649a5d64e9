/*
 * Checks the consent form's layout, the routing of presses to its buttons and its look in a
 * rendered picture. The geometry test needs no engine: it takes the buttons a page lists and asks
 * hitTest() about the centre of each. The drawing test registers a source that returns the
 * fixture's optional `form`, so an empty value gives the bare scene and a filled one puts the form
 * on top. The destructor resets the source and the screen size because both are static.
 */
#include "render/ConsentFormOverlay.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <optional>

#include "support/TempDirectory.h"
#include "SurfacePixels.h"
#include "engine/draw/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/device/Screen.h"
#include "render/Renderer.h"

using namespace engine;
using Hit = ConsentFormOverlay::Hit;
using Page = ConsentFormState::Page;

namespace {

constexpr Rgb kSky{51, 102, 153};
// Pictures are rendered at this same size, so one logical pixel is one picture pixel and layout
// rectangles can be used to find colours.
const Vec2 kScreen{1080, 1920};

ConsentFormState on(Page page) {
    ConsentFormState s;
    s.page = page;
    s.appName = "Prank House";
    return s;
}

TEST(ConsentFormOverlayGeometry, EveryButtonSitsInTheCardAndAnswersItsOwnPress) {
    for (Page page : {Page::consent, Page::privacyOptions, Page::manageOptions}) {
        ConsentFormState s = on(page);
        SCOPED_TRACE(ConsentFormOverlay::title(s));
        UiRect card = ConsentFormOverlay::cardRect(kScreen);
        auto buttons = ConsentFormOverlay::buttons(s);
        // With an empty list the loop below would check nothing and still pass.
        ASSERT_FALSE(buttons.empty());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            UiRect r = ConsentFormOverlay::buttonRect(s, buttons[i], kScreen);
            EXPECT_FALSE(ConsentFormOverlay::label(s, buttons[i]).empty());
            // Two opposite corners are enough, since both rectangles are upright.
            EXPECT_TRUE(card.contains({r.xMin, r.yMin}) && card.contains({r.xMax, r.yMax}));
            EXPECT_EQ(ConsentFormOverlay::hitTest(s, kScreen, r.center()), buttons[i]);
            // Listed top to bottom, none touching the next.
            if (i > 0) {
                UiRect above = ConsentFormOverlay::buttonRect(s, buttons[i - 1], kScreen);
                // y runs upward, so the top of the lower button must stay below the bottom of the
                // one above it. The strict comparison also rules out a shared edge.
                EXPECT_LT(r.yMax, above.yMin);
            }
        }
        // The form is modal: the title, the text and the dimmed game all swallow presses.
        for (Vec2 p : {Vec2{card.center().x, card.yMax - 10}, Vec2{2, 2}, Vec2{1078, 1918}})
            EXPECT_EQ(ConsentFormOverlay::hitTest(s, kScreen, p), Hit::blocked);
    }
    // Without a form nothing is hit, even in the middle of the screen where the card would be.
    EXPECT_EQ(ConsentFormOverlay::hitTest(std::nullopt, kScreen, {540, 960}), Hit::none);
    // Close is not a button of the consent page, so asking for its place gives an empty rectangle.
    EXPECT_EQ(ConsentFormOverlay::buttonRect(on(Page::consent), Hit::close, kScreen), UiRect{});
}

// An empty scene pictured with whatever form the test puts up.
class ConsentFormOverlayTest : public ::testing::Test {
protected:
    ConsentFormOverlayTest() {
        Screen::setSize(static_cast<int>(kScreen.x), static_cast<int>(kScreen.y));
        Object& cam = e.createObject("Main Camera");
        cam.setTag(Camera::kMainCameraTag);
        cam.transform().setPosition({0, 0, -10});
        cam.addComponent<Camera>()->backgroundColor = *Color::parse("#336699");
        // The lambda reads `form` at each call, so a test can put the form up between two
        // pictures. It holds `this`, which is why the destructor must unregister it.
        ConsentFormOverlay::setSource([this] { return form; });
    }
    ~ConsentFormOverlayTest() override {
        ConsentFormOverlay::setSource({});
        Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    Engine e;
    std::optional<ConsentFormState> form;
};

TEST_F(ConsentFormOverlayTest, TheFormIsDrawnOverTheGameInScreenshots) {
    e.frame(0);
    auto bare = Renderer::renderToSurface(e, 1080, 1920);
    ASSERT_TRUE(bare);
    // The same corner is read again once the form is up, so this shows that the darker colour
    // there comes from the form.
    EXPECT_TRUE(near(pixel(*bare, {20, 20}), kSky));

    form = on(Page::consent);
    auto shot = Renderer::renderToSurface(e, 1080, 1920);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(near(pixel(*shot, {20, 20}), over(ConsentFormOverlay::kBackdrop, kSky)));
    UiRect consent = ConsentFormOverlay::buttonRect(*form, Hit::consent, kScreen);
    // Left of the label, inside the rounded end.
    Vec2 inButton{consent.xMin + consent.height(), consent.center().y};
    EXPECT_TRUE(near(pixel(*shot, inButton), over(ConsentFormOverlay::kPrimary, kSky)));
    UiRect card = ConsentFormOverlay::cardRect(kScreen);
    // A point 20 pixels in from the card's left edge at half its height, where the plain white
    // card shows.
    EXPECT_TRUE(near(pixel(*shot, {card.xMin + 20, card.center().y}), {255, 255, 255}));

    // Kept for a look when asked for.
    const char* keep = std::getenv("PH_CONSENT_SCREENSHOT");
    TempDirectory dir;
    std::filesystem::path png = keep ? std::filesystem::path(keep) : dir / "consent.png";
    ASSERT_TRUE(Renderer::screenshot(e, png, 1080, 1920));
    // Only checks that something was written; the colours were already checked on the surface
    // above.
    EXPECT_GT(std::filesystem::file_size(png), 0u);
}

}  // namespace
