/*
 * Renders small scenes into memory and judges them by single pixels at known places or by counting
 * pixels of a colour against the area a shape should cover. The fixture's helpers build sprites,
 * canvases and images, and shot() draws the current state, so a test changes an object and shoots
 * again. World y runs up while picture rows run down, with the world origin at pixel (100, 200).
 * The screen size is static and is put back after each test.
 */
#include "render/Renderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "support/TempDirectory.h"
#include "engine/ui/Button.h"
#include "engine/draw/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "render/CharacterFigure.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/device/Screen.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

// Rows are `pitch` bytes apart, which can be more than the width needs, so the step to the row is
// made in bytes before the cast. It reads 32 bits a pixel and does not check the position, so the
// surface must have that depth and x and y must lie within it.
Rgb pixel(const SDL_Surface& s, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch;
    std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    std::uint8_t r, g, b;
    SDL_GetRGB(p, s.format, &r, &g, &b);
    return {r, g, b};
}

// Each channel must be within the tolerance on its own; the differences are not added up.
bool near(Rgb a, Rgb b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Tolerance 0 asks for the exact colour, while a wide one such as 60 also takes in pixels partly
// blended at an edge.
int count(const SDL_Surface& s, Rgb want, int tolerance = 8) {
    int n = 0;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) n += near(pixel(s, x, y), want, tolerance);
    return n;
}

constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kSky{51, 102, 153};

// A 200 x 400 screen seeing 5 x 10 world units: 40 pixels a unit, origin at the centre.
class RendererTest : public ::testing::Test {
protected:
    RendererTest() {
        Screen::setSize(200, 400);
        Object& cam = e.createObject("Main Camera");
        cam.setTag(Camera::kMainCameraTag);
        cam.transform().setPosition({0, 0, -10});
        camera = cam.addComponent<Camera>();
        // This is half the visible height: 10 units over 400 pixels make 40 pixels a unit, and 200
        // pixels of width show 5 units.
        camera->orthographicSize = 5;
        camera->backgroundColor = *Color::parse("#336699");
    }
    ~RendererTest() override { Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    Sprite& sprite(const std::string& name, SpriteShape shape, Vec2 size, const char* color,
                   Vec3 at = {}) {
        Object& o = e.createObject(name);
        o.transform().setPosition(at);
        auto* s = o.addComponent<Sprite>();
        s->shape = shape;
        s->size = size;
        s->color = *Color::parse(color);
        return *s;
    }
    Object& canvas() {
        Object& o = e.createObject("Canvas");
        // The reference resolution equals the screen, so one canvas unit is one pixel in the tests
        // below.
        o.addComponent<Canvas>()->referenceResolution = {200, 400};
        return o;
    }
    Image& image(Object& parent, Vec2 size, const char* color) {
        Object& o = e.createObject("Image", &parent);
        // No position is given, so the image sits in the middle of its parent: 100 x 100 on the
        // canvas covers x 50 to 150 and rows 150 to 250.
        o.addComponent<RectTransform>()->size = size;
        auto* i = o.addComponent<Image>();
        i->color = *Color::parse(color);
        return *i;
    }
    Renderer::SurfacePtr shot(int w = 200, int h = 400) {
        auto s = Renderer::renderToSurface(e, w, h);
        EXPECT_TRUE(s);
        return s;
    }

    Engine e;
    Camera* camera = nullptr;
};

TEST_F(RendererTest, CircleCentreHasItsColourAndTheRestTheCameraBackground) {
    sprite("Ball", SpriteShape::circle, {2, 2}, "#ff0000");
    auto s = shot();
    EXPECT_TRUE(near(pixel(*s, 100, 200), kRed));
    EXPECT_TRUE(near(pixel(*s, 2, 2), kSky));
    EXPECT_TRUE(near(pixel(*s, 100 + 45, 200), kSky)) << "just outside the radius of 40 pixels";
    // The point (31, 31) is about 44 pixels from the centre, outside the radius of 40 but inside
    // the square around the circle.
    EXPECT_TRUE(near(pixel(*s, 100 + 31, 200 + 31), kSky)) << "a circle, not a square";
    // The disc covers about 5027 pixels, and 3 percent leaves room for its blended edge.
    EXPECT_NEAR(count(*s, kRed, 60), 3.14159 * 40 * 40, 0.03 * 3.14159 * 40 * 40);
}

TEST_F(RendererTest, HiddenSpritesDrawNothing) {
    const auto empty = shot();
    // Each entry hides a sprite in a different way. The sprites stay in the scene as the loop goes
    // on, so the earlier ones have to remain hidden too.
    const std::function<void(Sprite&)> hide[] = {
        [](Sprite& s) { s.clear(); },
        [](Sprite& s) { s.setEnabled(false); },
        [](Sprite& s) { s.object().setActive(false); },
        [](Sprite& s) { s.color.a = 0; },
        [](Sprite& s) {
            // 20 units are 800 pixels to the right, far beyond the 2.5 units visible on that side.
            s.object().transform().setPosition({20, 0, 0});
        },
        [](Sprite& s) { s.setMaterialFloat("_Scan", 0); },
    };
    for (std::size_t i = 0; i < std::size(hide); ++i) {
        Sprite& s = sprite("Water" + std::to_string(i), SpriteShape::circle, {1, 1}, "#ff0000");
        hide[i](s);
        auto now = shot();
        // With tolerance 0 even a faint trace of the sprite would lower the count of sky pixels.
        EXPECT_EQ(count(*now, kSky, 0), count(*empty, kSky, 0)) << "case " << i;
    }
}

TEST_F(RendererTest, ScanDissolvesFromTheTop) {
    Sprite& s = sprite("Item", SpriteShape::rectangle, {2, 2}, "#ff0000");
    // The sprite covers rows 160 to 239. A quarter of its 80 rows is 20, so about rows 220 to 239
    // stay: row 235 is still red and row 170 is sky.
    s.setMaterialFloat("_Scan", 0.25f);
    auto img = shot();
    EXPECT_NEAR(count(*img, kRed), 80 * 20, 80 * 2);
    EXPECT_TRUE(near(pixel(*img, 100, 235), kRed)) << "the bottom stays";
    EXPECT_TRUE(near(pixel(*img, 100, 170), kSky)) << "the top is gone";
}

TEST_F(RendererTest, OrderThenDepthDecideWhatIsOnTop) {
    struct Case {
        int redOrder, blueOrder;
        float redZ, blueZ;
        Rgb top;
    };
    // The camera stands at z -10, so the smaller z is nearer. Depth only decides when the sorting
    // orders are equal.
    const Case cases[] = {
        {1, 0, 0, 0, kRed},  {0, 1, 0, 0, kBlue}, {0, 0, 0, -1, kBlue},  // nearer the camera
        {0, 0, -1, 0, kRed}, {2, 0, 5, -5, kRed},                        // order beats depth
    };
    Sprite& red = sprite("Red", SpriteShape::rectangle, {2, 2}, "#ff0000");
    // Half a unit moves blue 20 pixels to the right. Red covers about x 60 to 140 and blue 80 to
    // 160, so the pixel at x 110 lies in both.
    Sprite& blue = sprite("Blue", SpriteShape::rectangle, {2, 2}, "#0000ff", {0.5f, 0, 0});
    for (const Case& c : cases) {
        red.sortingOrder = c.redOrder;
        blue.sortingOrder = c.blueOrder;
        red.transform().setPosition({0, 0, c.redZ});
        blue.transform().setPosition({0.5f, 0, c.blueZ});
        auto s = shot();
        EXPECT_TRUE(near(pixel(*s, 110, 200), c.top))
            << c.redOrder << c.blueOrder << c.redZ << c.blueZ;
    }
}

TEST_F(RendererTest, TurnedAndMirroredShapesKeepTheirArea) {
    Sprite& bar = sprite("Bar", SpriteShape::rectangle, {3, 0.5f}, "#ff0000");
    Sprite& ball = sprite("Ball", SpriteShape::circle, {1, 1}, "#0000ff", {0, 2, 0});
    // The bar is 3 x 0.5 units, or 120 x 20 pixels, and the ball has a radius of 20 pixels.
    const int barArea = 120 * 20, ballArea = static_cast<int>(3.14159 * 20 * 20);
    // The last two turn about the vertical axis. The areas must still match at -90, so a sprite
    // may not be squeezed to a line when its yaw turns it sideways.
    const Vec3 turns[] = {{0, 0, 0}, {0, 0, 30}, {0, 0, 90}, {0, 180, 0}, {0, -90, 0}};
    for (const Vec3& t : turns) {
        bar.transform().setEulerAngles(t);
        ball.transform().setEulerAngles(t);
        auto s = shot();
        EXPECT_NEAR(count(*s, kRed, 60), barArea, barArea * 0.05)
            << t.x << "," << t.y << "," << t.z;
        EXPECT_NEAR(count(*s, kBlue, 60), ballArea, ballArea * 0.05)
            << t.x << "," << t.y << "," << t.z;
    }
}

TEST_F(RendererTest, FillAmountScalesTheDrawnArea) {
    Object& c = canvas();
    Image& img = image(c, {100, 100}, "#ffffff");
    const ImageFillMethod methods[] = {ImageFillMethod::horizontal, ImageFillMethod::vertical,
                                       ImageFillMethod::radial};
    for (ImageFillMethod m : methods)
        for (float amount : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
            img.fillMethod = m;
            img.fillAmount = amount;
            auto s = shot();
            // The full image has 100 x 100 = 10000 pixels, so an amount of 0.25 should leave about
            // 2500. The fixed margin of 150 covers blending along the cut.
            EXPECT_NEAR(count(*s, kWhite, 40), 10000 * amount, 150) << enumName(m) << " " << amount;
        }
    // A radial fill of a circle covers that share of the disc.
    img.shape = SpriteShape::circle;
    img.fillMethod = ImageFillMethod::radial;
    img.fillAmount = 0.5f;
    auto s = shot();
    // Half of a disc with radius 50 is about 3927 pixels.
    EXPECT_NEAR(count(*s, kWhite, 40), 3.14159 * 50 * 50 / 2, 120);
    EXPECT_TRUE(near(pixel(*s, 125, 200), kWhite)) << "clockwise from the top: the right half";
    EXPECT_TRUE(near(pixel(*s, 75, 200), kSky));
}

TEST_F(RendererTest, CanvasDrawsOverTheSceneThroughItsGroupsAlpha) {
    sprite("Red", SpriteShape::rectangle, {2, 2}, "#ff0000");
    Object& c = canvas();
    auto* group = c.addComponent<CanvasGroup>();
    image(c, {40, 40}, "#0000ff");
    struct Case {
        float alpha;
        Rgb centre;
    };
    // At alpha 0.5 half of the blue lies over half of the red, giving 128 in both channels. The
    // group sits on the canvas, so the image below it must take on its alpha.
    const Case cases[] = {{1, kBlue}, {0, kRed}, {0.5f, {128, 0, 128}}};
    for (const Case& k : cases) {
        group->alpha = k.alpha;
        auto s = shot();
        EXPECT_TRUE(near(pixel(*s, 100, 200), k.centre, 12)) << k.alpha;
    }
}

TEST_F(RendererTest, OtherShapedOutputGetsBarsAndTheWholePicture) {
    // 5 x 10 units fill the whole camera view, so pixels that are not red in the wide picture
    // belong to the bars.
    sprite("Red", SpriteShape::rectangle, {5, 10}, "#ff0000");
    auto wide = shot(400, 400);  // the 200 x 400 screen fits as 200 x 400, centred
    // The picture takes x 100 to 299 of the 400, so x 50 and x 350 fall in the middle of the two
    // bars.
    EXPECT_TRUE(near(pixel(*wide, 50, 200), {0, 0, 0}));
    EXPECT_TRUE(near(pixel(*wide, 350, 200), {0, 0, 0}));
    EXPECT_TRUE(near(pixel(*wide, 200, 200), kRed));
    EXPECT_EQ(count(*wide, kRed), 200 * 400);
    auto half = shot(100, 200);
    EXPECT_EQ(count(*half, kRed), 100 * 200) << "scaled down whole";
}

TEST_F(RendererTest, TextIsDrawnInsideItsRectangle) {
    Object& c = canvas();
    Image& back = image(c, {180, 60}, "#000000");
    // The text shares an object with the black image, so both use the same rectangle.
    auto* t = back.object().addComponent<Text>();
    t->text = "HELLO";
    t->fontSize = 30;
    t->bold = true;
    t->color = *Color::parse("#ffffff");
    auto s = shot();
    int inside = 0, outside = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            if (!near(pixel(*s, x, y), kWhite, 30)) continue;
            // The 180 x 60 rectangle centred on a 200 x 400 picture starts at x 10 and row 170.
            bool in = x >= 10 && x < 190 && y >= 170 && y < 230;
            (in ? inside : outside)++;
        }
    // Shows that text was drawn at all; a blank picture would also have nothing outside.
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}

TEST_F(RendererTest, FigureStandsOnItsPositionAtItsHeight) {
    Object& o = e.createObject("Teacher");
    // World y -4 is 160 pixels below the centre row 200, so the feet belong at row 360.
    o.transform().setPosition({0, -4, 0});  // 40 pixels above the bottom edge
    auto* f = o.addComponent<CharacterFigure>();
    f->style = FigureStyle::woman;
    f->height = 5;  // 200 pixels
    auto s = shot();
    // These start values give way to the first pixel that is not sky. If nothing is drawn, bottom
    // stays at -1 and the check for row 360 fails.
    int top = s->h, bottom = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (!near(pixel(*s, x, y), kSky, 4)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_NEAR(bottom, 360, 6) << "feet on the object's position";
    EXPECT_NEAR(bottom - top, 200, 20) << "as tall as asked, bun included";
    f->tint.a = 0;
    EXPECT_EQ(count(*shot(), kSky, 0), 200 * 400) << "an invisible figure draws nothing";
}

// What a material swap or a dissolve does to a character must show on screen:
// a level's gag can be nothing else than that.
TEST_F(RendererTest, FigureShowsItsTintAndDissolvesFromTheTop) {
    Object& o = e.createObject("Teacher");
    o.transform().setPosition({0, -4, 0});
    auto* f = o.addComponent<CharacterFigure>();
    f->style = FigureStyle::woman;
    f->height = 5;
    // Counts what is not sky from row fromY up to but not including toY, so it measures the figure
    // whatever its colours are.
    const auto figurePixels = [](const SDL_Surface& s, int fromY, int toY) {
        int n = 0;
        for (int y = fromY; y < toY; ++y)
            for (int x = 0; x < s.w; ++x) n += !near(pixel(s, x, y), kSky, 4);
        return n;
    };
    const auto plain = shot();
    const int drawn = figurePixels(*plain, 0, 400);
    // Guards the comparisons below, which would mean little for a figure that hardly shows.
    ASSERT_GT(drawn, 2000);

    // The tint multiplies the figure's colours, and a green of 0 takes that channel away.
    f->tint = *Color::parse("#ff00ff");  // no green left in anything it draws
    const auto tinted = shot();
    int green = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 200; ++x) {
            Rgb p = pixel(*tinted, x, y);
            // Edge pixels blend into the sky; the figure's own colours lose all green.
            green += !near(p, kSky, 4) && p.g > kSky.g + 4;
        }
    // The sky's green is 102, so an edge blended between it and no green stays at or below that.
    // More green could only come from a colour that missed the tint.
    EXPECT_EQ(green, 0);
    // Within 5 percent of the plain count, so the tint may not change the outline.
    EXPECT_NEAR(figurePixels(*tinted, 0, 400), drawn, drawn / 20) << "the same figure, recoloured";

    // Takes the tint off again so that only the dissolve acts on the next picture.
    f->tint = {};
    f->setMaterialFloat("_Scan", 0.5f);
    const auto half = shot();
    // The figure spans about rows 160 to 360, so its middle is near row 260. Looking only above
    // row 200 for the missing half and below 260 for the legs leaves a margin around the cut.
    EXPECT_EQ(figurePixels(*half, 0, 200), 0) << "the top half is gone";
    EXPECT_GT(figurePixels(*half, 260, 400), figurePixels(*plain, 260, 400) * 9 / 10) << "the legs stay";
}

TEST_F(RendererTest, ScreenshotIsAReadablePngOfTheAskedSize) {
    sprite("Ball", SpriteShape::circle, {2, 2}, "#ff0000");
    TempDirectory dir;
    // The file lies in a subfolder that the test does not create, so screenshot() has to.
    auto file = dir / "shots/one.png";
    ASSERT_TRUE(Renderer::screenshot(e, file, 100, 200));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    // A loaded PNG need not have 32 bits a pixel, which pixel() relies on, so it is converted
    // first. The result is a separate surface, and both have to be freed.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(s->w, 100);
    EXPECT_EQ(s->h, 200);
    // At 100 x 200 the picture is half the screen's size, so the ball's centre moves to (50, 100).
    EXPECT_TRUE(near(pixel(*s, 50, 100), kRed));
    EXPECT_TRUE(near(pixel(*s, 1, 1), kSky));
    SDL_FreeSurface(s);
    // A width of 0 must be refused with false.
    EXPECT_FALSE(Renderer::screenshot(e, dir / "x.png", 0, 10));
}

}  // namespace

namespace {

// A half turn in the screen's plane turns a child around its parent; it is not a mirror.
TEST_F(RendererTest, HalfTurnInThePlaneMovesAChildToTheOtherSide) {
    Object& parent = e.createObject("Parent");
    parent.transform().setEulerAngles({0, 0, 180});
    Object& child = e.createObject("Child", &parent);
    // One unit to the parent's right, which the half turn brings to world x -1, or pixel 100 - 40
    // = 60. The sprite is 20 pixels wide, so pixel 140 on the other side stays clear of it.
    child.transform().setLocalPosition({1, 0, 0});
    auto* s = child.addComponent<Sprite>();
    s->shape = SpriteShape::rectangle;
    s->size = {0.5f, 0.5f};
    s->color = *Color::parse("#ff0000");
    auto shotNow = shot();
    EXPECT_TRUE(near(pixel(*shotNow, 60, 200), kRed)) << "world x -1";
    EXPECT_TRUE(near(pixel(*shotNow, 140, 200), kSky));
}

// What a disabled button holds is drawn with its disabled tint, not only its own image.
TEST_F(RendererTest, ADisabledButtonTintsWhatItHolds) {
    Object& c = canvas();
    Object& buttonObject = e.createObject("Button", &c);
    buttonObject.addComponent<RectTransform>()->size = {100, 100};
    auto* button = buttonObject.addComponent<Button>();
    // The button object gets no image of its own, so the white seen at the centre can only be this
    // child's.
    image(buttonObject, {60, 60}, "#ffffff");
    auto live = shot();
    EXPECT_TRUE(near(pixel(*live, 100, 200), kWhite));
    button->interactable = false;
    auto dimmed = shot();
    // The tint has to move at least one channel by more than 20, so a barely visible change would
    // fail.
    EXPECT_FALSE(near(pixel(*dimmed, 100, 200), kWhite, 20));
}

}  // namespace
