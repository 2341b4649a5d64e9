/*
 * Checks the advert overlay both by reading pixels of a rendered picture and by calling its
 * geometry functions without an engine. The fixture registers a source that returns its `state`,
 * so a test changes the state and calls picture() to see the effect. The source and the screen
 * size are static and outlive a test, so the destructor puts both back.
 */
#include "render/AdOverlay.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "SurfacePixels.h"
#include "engine/draw/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/device/Screen.h"
#include "render/Renderer.h"

using namespace engine;

namespace {

// Blending over black gives a plain Rgb to compare pixels with; a fully opaque colour comes
// through unchanged.
Rgb opaque(const Color& c) {
    return over(c, {0, 0, 0});
}

// The same colour as the camera's #336699, in decimal: 0x33 is 51, 0x66 is 102 and 0x99 is 153.
constexpr Rgb kSky{51, 102, 153};
constexpr int kW = 200, kH = 400;
const Vec2 kScreen{kW, kH};

AdOverlayState::FullScreen advert(const char* format) {
    return {format, "SimulatedUnityAdapter", 2.4, false, false};
}

// An empty scene on a 200 x 400 screen, pictured with whatever the test puts in `state`.
class AdOverlayTest : public ::testing::Test {
protected:
    AdOverlayTest() {
        Screen::setSize(kW, kH);
        Object& cam = e.createObject("Main Camera");
        cam.setTag(Camera::kMainCameraTag);
        cam.transform().setPosition({0, 0, -10});
        cam.addComponent<Camera>()->backgroundColor = *Color::parse("#336699");
        // The lambda reads `state` when it is called, so later changes show without registering
        // again. It holds `this`, so it must not stay registered after the fixture is gone.
        AdOverlay::setSource([this] { return state; });
    }
    ~AdOverlayTest() override {
        AdOverlay::setSource({});
        Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    Renderer::SurfacePtr picture() {
        e.frame(0);
        auto s = Renderer::renderToSurface(e, kW, kH);
        EXPECT_TRUE(s);
        return s;
    }
    // Screen pixels (y up) to the picture's rows.
    static int row(float y) { return kH - 1 - static_cast<int>(y); }

    Engine e;
    AdOverlayState state;
};

TEST_F(AdOverlayTest, FullScreenAdvertDarkensTheGameAndShowsTheCloseButton) {
    for (const char* format : {"interstitial", "rewarded", "appOpen", "banner"}) {
        SCOPED_TRACE(format);
        state.fullScreen = advert(format);
        // A banner under a full-screen advert stays hidden by it.
        state.banners = {{true, true, 60}};
        auto s = picture();
        ASSERT_TRUE(s);
        EXPECT_TRUE(near(pixel(*s, kW / 2, kH / 2), over(AdOverlay::kBackdrop, kSky)));
        // This pixel lies where the 60 pixel banner would be, so finding the backdrop over the sky
        // there shows that the banner was not drawn.
        EXPECT_TRUE(near(pixel(*s, 2, kH - 2), over(AdOverlay::kBackdrop, kSky)));
        UiRect close = AdOverlay::closeButtonRect(kScreen);
        Vec2 c = close.center();
        // Beside the cross, inside the round button.
        int x = static_cast<int>(c.x - close.width() * 0.3f);
        // The button's radius is half its width, so 0.3 of the width from the centre is still
        // inside it.
        EXPECT_TRUE(near(pixel(*s, x, row(c.y)), opaque(AdOverlay::kCloseButton)));
    }
}

TEST_F(AdOverlayTest, BannerStripShowsOnlyWhenVisibleWithACreative) {
    struct Case {
        bool visible, hasCreative, strip;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "visible " << k.visible << " creative " << k.hasCreative);
        state.banners = {{k.visible, k.hasCreative, 60}};
        auto s = picture();
        ASSERT_TRUE(s);
        // A strip 60 high covers rows 340 to 399. Row 397 is inside it, and row(62) is 337, just
        // above.
        Rgb bottom = pixel(*s, 3, kH - 3);
        EXPECT_TRUE(near(bottom, k.strip ? opaque(AdOverlay::kBanner) : kSky));
        // Just above the strip and at the top, the game shows.
        EXPECT_TRUE(near(pixel(*s, 3, row(62)), kSky));
        EXPECT_TRUE(near(pixel(*s, kW / 2, 3), kSky));
    }
}

TEST(AdOverlayGeometry, CloseButtonSitsInTheTopRightCorner) {
    for (Vec2 screen : {Vec2{1080, 1920}, Vec2{1080, 2340}, Vec2{200, 400}}) {
        UiRect r = AdOverlay::closeButtonRect(screen);
        EXPECT_GT(r.width(), 0);
        EXPECT_NEAR(r.width(), r.height(), 0.01f);
        // Both margins are measured against the width: at 1080 x 1920 the button must start right
        // of x 864 and above y 1704.
        EXPECT_GT(r.xMin, screen.x * 0.8f);
        EXPECT_LE(r.xMax, screen.x);
        EXPECT_GT(r.yMin, screen.y - screen.x * 0.2f);
        EXPECT_LE(r.yMax, screen.y);
    }
}

TEST(AdOverlayGeometry, HitTestRoutesPresses) {
    const Vec2 screen{1080, 1920};
    UiRect close = AdOverlay::closeButtonRect(screen);
    AdOverlayState full;
    full.fullScreen = advert("rewarded");
    // The banner lies under the press at y 50, yet the full-screen advert has to win and block it.
    full.banners = {{true, true, 168}};
    AdOverlayState banner;
    // The invisible banner is the taller one. A press at y 200 falls within its 300 but above the
    // visible 168, so it must find nothing, while y 167 is just inside the visible one.
    banner.banners = {{false, true, 300}, {true, true, 168}};
    AdOverlayState hidden;
    // One banner is not visible and the other has no creative, so neither may take a press.
    hidden.banners = {{false, true, 168}, {true, false, 168}};
    using Hit = AdOverlay::Hit;
    struct Case {
        const AdOverlayState* state;
        Vec2 at;
        Hit want;
    } cases[] = {
        {&full, close.center(), Hit::close},
        {&full, {close.xMin - 2, close.center().y}, Hit::blocked},
        {&full, {540, 960}, Hit::blocked},
        {&full, {540, 50}, Hit::blocked},
        {&banner, {540, 50}, Hit::banner},
        {&banner, {1079, 167}, Hit::banner},
        {&banner, {540, 200}, Hit::none},
        {&banner, close.center(), Hit::none},
        {&hidden, {540, 50}, Hit::none},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.at.x << "," << k.at.y);
        EXPECT_EQ(AdOverlay::hitTest(*k.state, screen, k.at), k.want);
    }
}

}  // namespace
