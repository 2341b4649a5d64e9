/*
 * Turns the engine's objects into one frame on an SDL renderer. A frame fits the logical screen
 * into the output, clears and paints the bars, then draws the world for each camera, the canvases,
 * the adverts and the consent form, in that order, under one clip. World objects are flattened to
 * 2D maps, culled, sorted and only then drawn, because liquid drops have to be gathered into
 * bodies first. Both drawing passes read the letterbox stored at the start of the frame, so they
 * must run from draw. The offscreen functions run the same path on a temporary software renderer.
 */
#include "render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/draw/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "render/CharacterFigure.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/util/Log.h"
#include "engine/device/Screen.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TrailRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "render/AdOverlay.h"
#include "render/AdOverlayDrawer.h"
#include "render/ConsentFormDrawer.h"
#include "render/ConsentFormOverlay.h"
#include "render/FigureDrawer.h"
#include "render/ShapeDrawer.h"
#include "render/TrailDrawer.h"

namespace engine {
namespace {

Color times(const Color& a, const Color& b) {
    return Drawable::multiply(a, b);
}

// An object's place in the flat world: position, turn about z and scale
// from each ancestor down. A yaw mirrors instead of squashing the picture,
// so the children of a character turned sideways stay visible.
Affine2D flatWorld(const Object& object, bool mirrorSelf) {
    // The chain is gathered from the object up and multiplied from the root down, so a parent's
    // map applies after its child's.
    std::vector<const Object*> chain;
    for (const Object* o = &object; o; o = o->parent()) chain.push_back(o);
    Affine2D m;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform& t = (*it)->transform();
        Vec3 p = t.localPosition();
        Vec3 s = t.localScale();
        const Quat& q = t.localRotation();
        Vec3 right = q * Vec3{1, 0, 0};
        Vec3 up = q * Vec3{0, 1, 0};
        Vec3 forward = q * Vec3{0, 0, 1};
        // Seen turned around (a flip, or facing left) mirrors; a quarter turn to the right does
        // not, and neither does a half turn in the screen's plane.
        float facingSign = right.x * up.y - up.x * right.y;
        // The sign is the z part of right × up: 1 facing the viewer, -1 from behind, near 0 side
        // on, where forward.x decides instead. With mirrorSelf false the object's own mirroring is
        // left out, but that of its ancestors still counts. For a half yaw over a 30 degree roll,
        // right.y is 0.5 and up.y is 0.87, giving 30; being mirrored, it becomes -30 with x scaled
        // by -1.
        bool mirrored = (*it != &object || mirrorSelf) &&
                        (facingSign < -0.35f || (std::abs(facingSign) <= 0.35f && forward.x < 0));
        // The turn about z with any yaw taken out.
        float deg = std::atan2(right.y, up.y) * 180 / 3.14159265f;
        // Seen from behind, a roll turns the other way.
        if (mirrored) deg = -deg;
        m = m * Affine2D::translation({p.x, p.y}) * Affine2D::rotation(deg) *
            Affine2D::scaling({s.x * (mirrored ? -1.0f : 1.0f), s.y});
    }
    return m;
}

// A drawable that passed the tests in drawScene. It keeps the world map without the camera part,
// because trails need the camera map alone. The pointer is borrowed for one drawScene call.
struct Queued {
    const Drawable* drawable;
    Affine2D world;
    float z;
    std::size_t order;
};

}  // namespace

// The target is borrowed: it must outlive this object, which does not destroy it.
Renderer::Renderer(SDL_Renderer* target) : target_(target), painter_(target) {}

Renderer::~Renderer() = default;

void Renderer::draw(Engine& engine) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target_, &w, &h);
    draw(engine, w, h);
}

void Renderer::draw(Engine& engine, int width, int height) {
    stats_ = {};
    // Subscribes once per engine, not once per frame. The callback captures this and only raises a
    // flag; the pictures are released at the end of a frame.
    if (watched_ != &engine) {
        watched_ = &engine;
        sceneChange_ = engine.sceneChanging().subscribe([this] { sceneChanged_ = true; });
    }
    letterbox_ = Letterbox::fit(width, height, Screen::size());
    const Letterbox& lb = letterbox_;
    std::vector<Camera*> cameras = Camera::allByDepth(engine);
    Color background = cameras.empty() ? emptyColor : cameras.front()->backgroundColor;
    // One pass over the target: the background everywhere, then the bars, if any.
    painter_.clear(background);
    // Opposite corners of the picture bound the bars. In an output 1000 wide with the picture from
    // 100 to 900, the side bars cover 0 to 100 and 900 to 1000; a side with no spare room gets a
    // rectangle of no area.
    float x1 = lb.x + lb.width(), y1 = lb.y + lb.height();
    auto fw = static_cast<float>(width), fh = static_cast<float>(height);
    painter_.fillRect(0, 0, lb.x, fh, barColor);
    painter_.fillRect(x1, 0, fw, fh, barColor);
    painter_.fillRect(0, 0, fw, lb.y, barColor);
    painter_.fillRect(0, y1, fw, fh, barColor);
    // Objects that reach past the picture's edge must not paint over the bars, so the clip stays
    // on until the last overlay is drawn.
    painter_.pushClip(lb.x, lb.y, x1, y1);
    for (const Camera* c : cameras) drawScene(engine, *c);
    drawCanvases(engine);
    if (overlay) AdOverlayDrawer::draw(painter_, lb, overlay());
    // The consent form is modal and comes over everything, adverts included.
    if (auto form = ConsentFormOverlay::current()) ConsentFormDrawer::draw(painter_, lb, *form);
    painter_.popClip();
    painter_.endFrame();
    // Comes after endFrame, once a frame has been drawn since the change, so that pictures still
    // in use count as used and are not made again.
    if (sceneChanged_) {
        sceneChanged_ = false;
        painter_.releaseUnused();
    }
}

void Renderer::drawScene(Engine& engine, const Camera& camera) {
    const Letterbox& lb = letterbox_;
    Vec2 view = camera.viewSize();
    // An empty view would divide by zero below.
    if (view.x <= 0 || view.y <= 0) return;
    Vec3 eye = camera.transform().position();
    Vec2 screen = lb.logical;
    // World units to target pixels, y flipped.
    float kx = screen.x / view.x * lb.scale, ky = screen.y / view.y * lb.scale;
    // The last two terms put the camera's position at the middle of the picture. With a 1920 wide
    // logical screen, a view 16 units wide and a letterbox scale of 0.5, kx is 60, and a point at
    // eye.x lands at lb.x + 480.
    Affine2D toTarget{kx,
                      0,
                      0,
                      -ky,
                      lb.x + screen.x / 2 * lb.scale - eye.x * kx,
                      lb.y + screen.y / 2 * lb.scale + eye.y * ky};

    std::vector<Queued> queue;
    std::size_t order = 0;
    float left = lb.x, right = lb.x + lb.width(), top = lb.y, bottom = lb.y + lb.height();
    for (Drawable* d : engine.findComponents<Drawable>()) {
        if (!d->isActiveAndEnabled() || !camera.seesLayer(d->object().layer())) continue;
        if (auto* s = dynamic_cast<const Sprite*>(d); s && s->cleared()) continue;
        bool figure = dynamic_cast<const CharacterFigure*>(d) != nullptr;
        // A figure on a UI element is drawn with its canvas.
        if (figure && d->object().getComponent<RectTransform>()) continue;
        // A figure's own mirroring is not put in its map; only that of its ancestors is.
        Affine2D world = flatWorld(d->object(), !figure);
        Affine2D m = toTarget * world;
        // Off-screen things cost nothing beyond this test.
        Vec2 c = m.apply({0, 0});
        Vec2 e = d->extent();
        // Half of width plus height is never less than half the diagonal, so the test holds at any
        // rotation. A 40 by 30 pixel sprite gets a reach of 35, while its corners are 25 away.
        float reach =
            (std::abs(e.x) * std::max(m.scaleX(), 1e-6f) + std::abs(e.y) * m.scaleY()) / 2;
        if (c.x + reach < left || c.x - reach > right || c.y + reach < top ||
            c.y - reach > bottom) {
            ++stats_.culled;
            continue;
        }
        queue.push_back({d, world, d->transform().position().z, order++});
    }
    // Lower sorting orders come first, and within one order the larger z, so nearer things cover
    // farther ones. The stable sort leaves ties in the order they were found, which keeps equal
    // sprites from swapping places through the sort.
    std::stable_sort(queue.begin(), queue.end(), [](const Queued& a, const Queued& b) {
        if (a.drawable->sortingOrder != b.drawable->sortingOrder)
            return a.drawable->sortingOrder < b.drawable->sortingOrder;
        return a.z > b.z;
    });
    // Liquid particles of one look, colour and order are one body, drawn at the first one's turn.
    struct Body {
        // The look shared by a group of drops, with their places in target pixels. Depth is not
        // part of it, so a sprite whose z lies between two drops is drawn over the whole body.
        SpriteShape shape;
        Color color;
        int order;
        std::vector<ParticleArt::Drop> drops;
    };
    std::vector<Body> bodies;
    // The body each queue entry belongs to, or -1 for one drawn by itself.
    std::vector<int> bodyOf(queue.size(), -1);
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const auto* s = dynamic_cast<const Sprite*>(queue[i].drawable);
        if (!s || !ParticleArt::joined(s->shape)) continue;
        Color c = times(s->color, s->tint);
        int k = 0;
        for (; k < static_cast<int>(bodies.size()); ++k) {
            const Body& b = bodies[k];
            // Colours are compared exactly, after tinting, so a drop that is even slightly faded
            // starts a body of its own.
            if (b.shape == s->shape && b.order == s->sortingOrder && b.color.r == c.r &&
                b.color.g == c.g && b.color.b == c.b && b.color.a == c.a)
                break;
        }
        if (k == static_cast<int>(bodies.size()))
            bodies.push_back({s->shape, c, s->sortingOrder, {}});
        Affine2D m = toTarget * queue[i].world;
        // The radius comes from the width alone: a drop 0.5 units wide at 60 pixels a unit gets
        // 15.
        bodies[k].drops.push_back({m.apply({0, 0}), s->extent().x / 2 * m.scaleX()});
        bodyOf[i] = k;
    }
    std::vector<bool> bodyDrawn(bodies.size(), false);
    const double now = engine.time().time();
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const Queued& q = queue[i];
        if (int k = bodyOf[i]; k >= 0) {
            // The first drop draws the whole body; later ones only add to the count.
            if (!bodyDrawn[k]) {
                bodyDrawn[k] = true;
                particles_.drawBody(painter_, bodies[k].shape, bodies[k].color, bodies[k].drops,
                                    now);
            }
            ++stats_.drawables;
            continue;
        }
        Affine2D m = toTarget * q.world;
        ++stats_.drawables;
        // Stretching by k narrows the width by the square root of k, so width squared times height
        // stays the same: k = 4 gives four times the height and half the width. Zero and negative
        // values are ignored, as they have no usable root here.
        if (float k = q.drawable->materialFloat(Drawable::kStretch, 1); k != 1 && k > 0)
            m = m * Affine2D::scaling({1 / std::sqrt(k), k});
        if (auto* f = dynamic_cast<const CharacterFigure*>(q.drawable)) {
            FigureDrawer::draw(painter_, *f, m);
            continue;
        }
        if (auto* t = dynamic_cast<const TrailRenderer*>(q.drawable)) {
            TrailDrawer::draw(painter_, *t, toTarget);  // its points are in world units already
            continue;
        }
        // The cast is unchecked: whatever is neither a figure nor a trail is taken for a Sprite,
        // so a new kind of Drawable needs its own branch above.
        const auto* s = static_cast<const Sprite*>(q.drawable);
        // Multiplied in last, so the flip acts first, about the sprite's own centre and before any
        // rotation.
        if (s->flipX || s->flipY)
            m = m * Affine2D::scaling({s->flipX ? -1.0f : 1.0f, s->flipY ? -1.0f : 1.0f});
        if (s->shape == SpriteShape::flame || s->shape == SpriteShape::coin) {
            // Each its own phase, from where it sits in memory, so a row never moves in step.
            auto seed = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(s) >> 4);
            if (s->shape == SpriteShape::flame)
                ParticleArt::drawFlame(painter_, times(s->color, s->tint), s->extent(), m, now,
                                       seed);
            else
                ParticleArt::drawCoin(painter_, times(s->color, s->tint), s->extent(), m, now,
                                      seed);
            continue;
        }
        ShapeParams params;
        params.shape = s->shape;
        Vec2 size = s->extent();
        // Centred on the origin, as the culling test assumes.
        params.rect = {-size.x / 2, -size.y / 2, size.x / 2, size.y / 2};
        params.cornerRadius = s->cornerRadius;
        params.thickness = s->thickness;
        params.points = &s->points;
        params.fill = times(s->color, s->tint);
        params.outline = times(s->outlineColor, s->tint);
        params.outlineWidth = s->outlineWidth;
        if (s->scan < 1) {
            // The dissolve eats the picture from the top.
            params.fillMethod = ImageFillMethod::vertical;
            // A negative scan counts as fully dissolved.
            params.fillAmount = std::max(0.0f, s->scan);
        }
        ShapeDrawer::draw(painter_, params, m);
    }
}

void Renderer::drawCanvases(Engine& engine) {
    const Letterbox& lb = letterbox_;
    UiLayout layout(engine, lb.logical);
    const auto& elements = layout.elements();
    for (const UiLayout::CanvasEntry& c : layout.canvases()) {
        // Canvas y runs up from the bottom of the picture. With k = 1, a logical height of 1080
        // and a letterbox scale of 0.5, y = 0 lands at lb.y + 540 and y = 540 at lb.y.
        float k = c.scale * lb.scale;
        // Canvas units to target pixels.
        Affine2D toTarget{k, 0, 0, -k, lb.x, lb.y + lb.logical.y * lb.scale};
        for (std::size_t i = c.first; i < c.first + c.count; ++i) {
            const UiLayout::Element& e = elements[i];
            if (e.effect.alpha <= 0) continue;
            const Object& o = *e.object;
            Affine2D m = toTarget * Affine2D::translation(e.frame.origin) *
                         Affine2D::rotation(e.frame.angle) * Affine2D::scaling(e.frame.scale);
            // A button tints everything drawn inside it, so a disabled one reads as such.
            Color tint{1, 1, 1, 1};
            // The search starts at the element itself and stops at the nearest enabled button, so
            // nested buttons do not multiply their tints.
            for (const Object* up = &o; up; up = up->parent())
                if (const Button* b = up->getComponent<Button>(); b && b->enabled()) {
                    tint = b->currentTint();
                    break;
                }
            // Must follow the search, which replaces the whole tint.
            tint.a *= e.effect.alpha;
            if (const Image* img = o.getComponent<Image>(); img && img->enabled()) {
                ShapeParams params;
                params.shape = img->shape;
                params.rect = e.frame.rect;
                params.cornerRadius = img->cornerRadius;
                params.thickness = img->thickness;
                // Image points are fractions of the rectangle, unlike a sprite's, which are passed
                // on as they are: 0.25 across -50 to 50 becomes -25. The vector is declared out
                // here because params keeps a pointer to it until the draw call.
                std::vector<Vec2> pts;
                if (img->shape == SpriteShape::polygon) {
                    const UiRect& r = e.frame.rect;
                    for (const Vec2& p : img->points)
                        pts.push_back({r.xMin + p.x * r.width(), r.yMin + p.y * r.height()});
                    params.points = &pts;
                }
                params.fill = times(img->color, tint);
                params.outline = times(img->outlineColor, tint);
                params.outlineWidth = img->outlineWidth;
                params.fillMethod = img->fillMethod;
                params.fillAmount = img->fillAmount;
                params.fillOrigin = img->fillOrigin;
                params.fillClockwise = img->fillClockwise;
                ShapeDrawer::draw(painter_, params, m);
                ++stats_.widgets;
            }
            if (const auto* f = o.getComponent<CharacterFigure>(); f && f->enabled()) {
                const UiRect& r = e.frame.rect;
                const float h = f->resolvedHeight();
                // The figure's origin goes to the middle of the bottom edge, and one scale serves
                // both axes: a height of 1.5 in a rectangle 300 high gives 200. A height of zero
                // would divide by zero.
                if (h > 0) {
                    FigureDrawer::draw(painter_, *f,
                                       m * Affine2D::translation({r.center().x, r.yMin}) *
                                           Affine2D::scaling({r.height() / h, r.height() / h}));
                    ++stats_.drawables;
                }
            }
            const Text* text = o.getComponent<Text>();
            if (!text || !text->enabled() || text->text.empty() || !painter_.fonts().available())
                continue;
            FontCache& fonts = painter_.fonts();
            float unit = k * std::abs(e.frame.scale.y);
            float want = text->fontSize * unit;
            // Also stops a zero vertical scale before 1 / unit is taken.
            if (want < 1) continue;
            // Glyphs are laid out at the bucket size and scaled by ratio when drawn, so the width
            // limit is divided by it. If 50 pixels were wanted and the bucket were 40, ratio would
            // be 1.25 and a 200 pixel box would wrap at 160.
            int size = FontCache::bucket(want);
            float ratio = want / static_cast<float>(size);
            float maxWidth = e.frame.rect.width() * k * std::abs(e.frame.scale.x) / ratio;
            std::vector<std::string> lines =
                fonts.layout(text->text, text->bold, size, maxWidth, text->wrap);
            // Local units per target pixel along each axis.
            float perPxY = 1 / unit;
            // The size check covers only the vertical scale, so the horizontal one needs its own
            // floor.
            float perPxX = 1 / (k * std::max(std::abs(e.frame.scale.x), 1e-6f));
            float lineH = static_cast<float>(fonts.lineHeight(text->bold, size)) * ratio *
                          text->lineSpacing * perPxY;
            float total = lineH * static_cast<float>(lines.size());
            const UiRect& r = e.frame.rect;
            int v = verticalOf(text->alignment), h = horizontalOf(text->alignment);
            // y is the top of the first line. For three lines of 20 in a box from 0 to 100 it
            // starts at 100, 80 or 60 for top, middle or bottom.
            float y = v == 0 ? r.yMax : (v == 1 ? r.center().y + total / 2 : r.yMin + total);
            Color color = times(text->color, tint);
            for (const std::string& line : lines) {
                const FontCache::Line* l = fonts.line(line, text->bold, size);
                float cy = y - lineH / 2;
                // Moves on before the null check, so a line without a picture still takes up its
                // row.
                y -= lineH;
                if (!l) continue;
                float w = static_cast<float>(l->width) * ratio * perPxX;
                float cx = h == 0 ? r.xMin + w / 2 : (h == 1 ? r.center().x : r.xMax - w / 2);
                // Only the centre goes through the map. The size is already in target pixels and
                // follows the vertical scale, so an uneven scale changes the wrapping but not the
                // shape of the letters. The angle is negated because y points down in the target.
                Vec2 at = m.apply({cx, cy});
                float pw = static_cast<float>(l->width) * ratio,
                      ph = static_cast<float>(l->height) * ratio;
                SDL_FRect dst{at.x - pw / 2, at.y - ph / 2, pw, ph};
                painter_.drawTexture(l->texture, dst, color, -e.frame.angle);
                ++stats_.texts;
            }
        }
    }
}

// The caller owns the surface; null means a size of zero or less, or an SDL failure. The temporary
// Renderer starts with empty caches and leaves those of the one on screen alone.
Renderer::SurfacePtr Renderer::renderToSurface(Engine& engine, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        Log::error(std::string("Screenshot: cannot make a surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    if (!sdl) {
        Log::error(std::string("Screenshot: no software renderer: ") + SDL_GetError());
        return nullptr;
    }
    {
        // The block ends the Renderer before its SDL renderer is destroyed, since SDL frees a
        // renderer's textures with it and the caches must not touch them afterwards. Presenting
        // runs the queued drawing, so the surface is complete only after that.
        Renderer r(sdl);
        r.overlay = [] { return AdOverlay::current(); };
        r.draw(engine, width, height);
        SDL_RenderPresent(sdl);
    }
    SDL_DestroyRenderer(sdl);
    return surface;
}

bool Renderer::screenshot(Engine& engine, const std::filesystem::path& png, int width, int height) {
    SurfacePtr s = renderToSurface(engine, width, height);
    if (!s) return false;
    // The error code keeps a failed directory from throwing; the save below then fails and is
    // logged.
    std::error_code ec;
    if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path(), ec);
    if (IMG_SavePNG(s.get(), png.string().c_str()) != 0) {
        Log::error("Screenshot: cannot write " + png.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
