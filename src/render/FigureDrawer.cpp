/*
 * Draws a character from simple shapes in a space where the figure is 1 high, stands at the origin
 * and faces +x. FigureDrawer::draw builds the map from there to the target, with mirroring for a
 * left-facing figure and a clip for the dissolve. FigurePainter then takes a copy of the pose,
 * works out all joints in layout(), and paints the parts from back to front. Sketch carries the
 * map and tint, and nested sketches turn the body about the feet and the head about the neck.
 */
#include "render/FigureDrawer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "render/CharacterFigure.h"
#include "engine/audio/LipSync.h"
#include "engine/core/Object.h"
#include "render/Painter.h"
#include "render/Polygon2D.h"
#include "render/ShapeDrawer.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Angles are measured from straight down and grow toward +x: 0 gives (0, -1) and 90 gives (1, 0).
Vec2 down(float degrees) {
    float a = degrees * kPi / 180;
    return {std::sin(a), -std::cos(a)};
}

// Scales brightness and leaves alpha alone. A factor below 1 darkens; the gorilla's muzzle uses
// 1.15 to lighten.
Color shade(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Color tinted(const Color& c, const Color& tint) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

// Proportions as fractions of the figure's height.
struct Build {
    // shoulderY is a height above the ground; the others are sizes. headR is a radius, and limb is
    // the thickness from which arms, legs and feet are scaled.
    float headR, neck, shoulderY, bodyW, upperArm, lowerArm, upperLeg, lowerLeg, limb;
};

Build buildOf(FigureStyle s) {
    switch (s) {
        case FigureStyle::woman:
            return {0.085f, 0.03f, 0.775f, 0.17f, 0.17f, 0.16f, 0.235f, 0.225f, 0.045f};
        case FigureStyle::boy:
            return {0.12f, 0.02f, 0.70f, 0.22f, 0.15f, 0.14f, 0.205f, 0.2f, 0.056f};
        case FigureStyle::girl:
            return {0.12f, 0.02f, 0.70f, 0.21f, 0.15f, 0.14f, 0.205f, 0.2f, 0.054f};
        case FigureStyle::gorilla:
            return {0.10f, 0.0f, 0.72f, 0.34f, 0.25f, 0.24f, 0.19f, 0.18f, 0.085f};
        case FigureStyle::oldMan:
            return {0.085f, 0.03f, 0.755f, 0.19f, 0.17f, 0.16f, 0.23f, 0.22f, 0.045f};
        case FigureStyle::toddler:
            return {0.16f, 0.01f, 0.60f, 0.28f, 0.13f, 0.12f, 0.165f, 0.16f, 0.07f};
    }
    // For a value outside the enum; woman has a case above, so the call does not repeat.
    return buildOf(FigureStyle::woman);
}

// Draws in figure units (height 1, facing +x) through one map to pixels.
class Sketch {
public:
    Sketch(Painter& p, Affine2D m, Color tint) : p_(&p), m_(m), tint_(tint) {
        // The root of the area scale gives one factor for line widths. A mirrored map has a
        // negative determinant, hence the absolute value: scaling by -200 and 200 gives 200.
        px_ = std::sqrt(std::abs(m.determinant()));
    }
    void segment(Vec2 a, Vec2 b, float width, const Color& c) {
        // End points go through the map, but the width must be scaled by hand. fillSegment gets
        // half of it: width 0.05 at px_ 200 becomes 5.
        p_->fillSegment(m_.apply(a), m_.apply(b), width / 2 * px_, tinted(c, tint_));
    }
    void ellipse(Vec2 c, float rx, float ry, const Color& col, float angle = 0) {
        ShapeParams s;
        s.shape = SpriteShape::circle;
        s.rect = {-rx, -ry, rx, ry};
        s.fill = tinted(col, tint_);
        // The rightmost map applies first: the ellipse turns about its own centre and is then
        // moved to c. Swapped, it would swing around the origin.
        ShapeDrawer::draw(*p_, s, m_ * Affine2D::translation(c) * Affine2D::rotation(angle));
    }
    void circle(Vec2 c, float r, const Color& col) { ellipse(c, r, r, col); }
    void ring(Vec2 c, float r, float thickness, const Color& col) {
        ShapeParams s;
        s.shape = SpriteShape::ring;
        s.rect = {-r, -r, r, r};
        s.thickness = thickness;
        s.fill = tinted(col, tint_);
        ShapeDrawer::draw(*p_, s, m_ * Affine2D::translation(c));
    }
    void roundedRect(UiRect r, float radius, const Color& col) {
        ShapeParams s;
        s.shape = SpriteShape::roundedRectangle;
        s.rect = r;
        s.cornerRadius = radius;
        s.fill = tinted(col, tint_);
        ShapeDrawer::draw(*p_, s, m_);
    }
    void polygon(const std::vector<Vec2>& pts, const Color& col) {
        std::vector<Vec2> out;
        out.reserve(pts.size());
        // fillPolygon takes points in the target's space, so they are mapped here, unlike the
        // shapes that are passed along with their map.
        for (const Vec2& q : pts) out.push_back(m_.apply(q));
        p_->fillPolygon(out, tinted(col, tint_));
    }
    void arc(Vec2 c, float r, float from, float to, float width, const Color& col) {
        std::vector<Vec2> pts;
        Polygon2D::appendArc(pts, c, {r, r}, from, to, 8);
        // The curve is drawn as short straight strokes. Writing i + 1 < size avoids size() - 1,
        // which would wrap around on an empty list.
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) segment(pts[i], pts[i + 1], width, col);
    }
    // The new sketch applies local first and then this one's map, so nested parts follow the body;
    // painter and tint carry over.
    Sketch with(const Affine2D& local) const { return Sketch(*p_, m_ * local, tint_); }

private:
    Painter* p_;
    Affine2D m_;
    Color tint_;
    float px_ = 1;
};

// Index 0 is the limb nearer the viewer in the side view and the one at +x in the front view;
// index 1 is the other.
struct Limbs {
    Vec2 shoulder[2], elbow[2], hand[2];
    Vec2 hip[2], knee[2], ankle[2];
    float footAngle[2];
};

class FigurePainter {
public:
    FigurePainter(const CharacterFigure& f, Sketch sketch)
        : f_(f),
          s_(sketch),
          b_(buildOf(f.style)),
          pal_(f.palette()),
          pose_(f.pose()),
          front_(f.facing() == CharacterFigure::Facing::camera) {
        // The old man stoops in every pose. pose_ is a copy, so the additions last for this
        // drawing only, and his cross look replaces just the neutral face.
        if (f.style == FigureStyle::oldMan) {
            pose_.lean += 6;
            pose_.headTilt += 8;
            if (pose_.face == FigureFace::neutral) pose_.face = FigureFace::angry;
        }
        // Standing hip height is both leg lengths plus 0.02 for the foot, so straight legs end
        // just above the ground.
        hipY_ = b_.upperLeg + b_.lowerLeg + 0.02f;
        // crouch blends the hips toward a little above shin height. For the woman they go from
        // 0.48 to 0.255, and crouch 0.5 gives 0.3675.
        hipY_ += (b_.lowerLeg + 0.03f - hipY_) * pose_.crouch;
        // Lowers the shoulders by as much as the hips sank, so the torso keeps its length: the
        // woman's drop from 0.775 to 0.55 in a full crouch.
        shoulderY_ = b_.shoulderY - (b_.upperLeg + b_.lowerLeg + 0.02f - hipY_);
    }

    void draw() {
        // The whole body turns about the feet: leaning forward, or lying on its back.
        float angle = -pose_.lean + 90 * pose_.lying;
        // A lying body is turned about its centre line, so without the rise of half its width it
        // would sink halfway into the ground.
        Vec2 lift{pose_.shake, pose_.lift + pose_.lying * b_.bodyW * 0.5f};
        // The turn applies before the shift, so shake stays sideways and lift stays upward however
        // far the body leans.
        body_ = s_.with(Affine2D::translation(lift) * Affine2D::rotation(angle));
        // Must come before the drawing, since the parts read their joints from l_ and the head its
        // place from headCenter_.
        layout();
        if (front_)
            drawFront();
        else
            drawSide();
    }

private:
    // Builds each limb as a chain, from hip to knee to ankle and from shoulder to elbow to hand.
    // Each joint is the one before it plus a direction times a length, so moving the hips or
    // shoulders carries the rest along.
    void layout() {
        float gap = front_ ? b_.bodyW * 0.22f : 0.01f;
        for (int i = 0; i < 2; ++i) {
            float side = i == 0 ? 1.0f : -1.0f;
            float upperL = pose_.upperLeg[i], bendL = pose_.lowerLeg[i];
            float upperA = pose_.upperArm[i], bendA = pose_.lowerArm[i];
            // From the front the hips are spread by the body's width; from the side they are only
            // 0.024 apart, just enough to tell two legs.
            Vec2 hip{front_ ? side * gap : (i == 0 ? 0.012f : -0.012f), hipY_};
            Vec2 shoulder{front_ ? side * (b_.bodyW / 2 + b_.limb * 0.25f) : 0,
                          shoulderY_ - b_.limb * 0.6f};
            Vec2 du, dl, au, al;
            if (front_) {
                // Seen from the front, swings show as a little sideways play, raised arms as a V.
                float legOut = 3 + std::abs(upperL) * 0.12f;
                du = down(side * legOut);
                dl = down(side * legOut);
                // A bent knee points at the viewer, so the shin is shown shorter. A bend of 60
                // gives cosine 0.5 and a length of 0.775; the cap at 80 keeps the shin above 0.62
                // of its length.
                float shorten = std::cos(std::min(bendL, 80.0f) * kPi / 180);
                dl = dl * (0.55f + 0.45f * shorten);
                // Small swings are damped and large ones count as raised: 20 degrees becomes 8 + 6
                // = 14, while 100 becomes 90, an arm held straight out.
                float raise =
                    std::abs(upperA) > 30 ? std::abs(upperA) * 0.9f : 8 + std::abs(upperA) * 0.3f;
                au = down(side * raise);
                al = down(side * (raise - bendA * 0.8f));
            } else {
                // Knees bend backward and elbows forward, hence the opposite signs: a thigh at 30
                // with a bend of 40 puts the shin at -10, while an arm at 30 with the same bend
                // puts the forearm at 70.
                du = down(upperL);
                dl = down(upperL - bendL);
                au = down(upperA);
                al = down(upperA + bendA);
            }
            l_.hip[i] = hip;
            l_.knee[i] = hip + du * b_.upperLeg;
            l_.ankle[i] = l_.knee[i] + dl * b_.lowerLeg;
            // The foot takes on 0.6 of the shin's angle, so a shin at -10 tips it by -6; from the
            // front it stays level.
            l_.footAngle[i] = front_ ? 0 : (upperL - bendL) * 0.6f;
            l_.shoulder[i] = shoulder;
            l_.elbow[i] = shoulder + au * b_.upperArm;
            l_.hand[i] = l_.elbow[i] + al * b_.lowerArm;
        }
        // The centre sits 0.92 of a radius above the neck, so the head overlaps it slightly and no
        // gap shows.
        headCenter_ = {front_ ? 0 : 0.012f, shoulderY_ + b_.neck + b_.headR * 0.92f};
    }

    bool gorilla() const { return f_.style == FigureStyle::gorilla; }
    // Decides whether the forearm is drawn in the sleeve's colour or as bare skin; the gorilla's
    // fur counts as a sleeve.
    bool longSleeves() const {
        return f_.style == FigureStyle::woman || f_.style == FigureStyle::oldMan || gorilla();
    }

    Color legColor(int) const {
        // Woman and girl have bare legs under the skirt, and the gorilla's are fur; the others
        // wear their bottom colour.
        switch (f_.style) {
            case FigureStyle::woman:
            case FigureStyle::girl:
                return shade(pal_.skin, 0.96f);
            case FigureStyle::gorilla:
                return pal_.hair;
            default:
                return pal_.bottom;
        }
    }
    Color shinColor(int i) const {
        // The toddler's romper ends at the knee, so the shin alone is skin.
        if (f_.style == FigureStyle::toddler) return pal_.skin;
        return legColor(i);
    }

    // k darkens the whole leg, which sets the far one back in the side view.
    void leg(int i, float k) {
        float w = b_.limb * (gorilla() ? 1.2f : 1.0f);
        body_.segment(l_.hip[i], l_.knee[i], w * 1.05f, shade(legColor(i), k));
        body_.segment(l_.knee[i], l_.ankle[i], w, shade(shinColor(i), k));
        Vec2 toe{std::cos(l_.footAngle[i] * kPi / 180), std::sin(l_.footAngle[i] * kPi / 180)};
        float fl = b_.limb * (gorilla() ? 0.8f : 0.9f);
        Color shoe = shade(gorilla() ? pal_.skin : pal_.shoes, k);
        // From the front the foot is a short ellipse under the ankle. From the side it is moved
        // 0.55 of its half-length toward the toe, so a shorter heel is left behind the ankle.
        if (front_)
            body_.ellipse(l_.ankle[i] + Vec2{0, -0.004f}, fl * 0.8f, w * 0.42f, shoe);
        else
            body_.ellipse(l_.ankle[i] + toe * (fl * 0.55f) + Vec2{0, -0.004f}, fl, w * 0.42f, shoe,
                          l_.footAngle[i]);
    }

    void arm(int i, float k) {
        float w = b_.limb * (gorilla() ? 1.15f : 0.9f);
        Color sleeve = gorilla() ? pal_.hair : pal_.top;
        Color fore = longSleeves() ? sleeve : pal_.skin;
        body_.segment(l_.shoulder[i], l_.elbow[i], w * 1.08f, shade(sleeve, k));
        body_.segment(l_.elbow[i], l_.hand[i], w, shade(fore, k));
        // The gorilla's palm is darkened twice, by 0.85 and by k: on the far arm that makes about
        // 0.70 of the skin's brightness.
        Color hand = gorilla() ? shade(pal_.skin, 0.85f) : pal_.skin;
        body_.circle(l_.hand[i], w * (gorilla() ? 0.5f : 0.62f), shade(hand, k));
    }

    void torso() {
        // Seen from the side, the body is 0.78 of its front width.
        float w = front_ ? b_.bodyW : b_.bodyW * 0.78f;
        float top = shoulderY_ + b_.limb * 0.3f;
        float bottom = hipY_ - 0.03f;
        // The gorilla is two ellipses, fur with a lighter-sized chest patch in the top colour over
        // it, moved toward the front in the side view. It wears nothing, so the clothing below is
        // skipped.
        if (gorilla()) {
            body_.ellipse({0, (top + bottom) / 2}, w * 0.55f, (top - bottom) * 0.58f, pal_.hair);
            body_.ellipse({front_ ? 0 : w * 0.12f, (top + bottom) / 2 + 0.01f}, w * 0.33f,
                          (top - bottom) * 0.38f, pal_.top);
            return;
        }
        Color top_ = pal_.top;
        body_.roundedRect({-w / 2, bottom, w / 2, top}, w * 0.3f, top_);
        if (f_.style == FigureStyle::oldMan) {
            // Cardigan buttons.
            float x = front_ ? 0 : w * 0.3f;
            // Three buttons, at 0.3, 0.5 and 0.7 of the torso's height.
            for (int i = 0; i < 3; ++i)
                body_.circle({x, bottom + (top - bottom) * (0.3f + 0.2f * static_cast<float>(i))},
                             0.009f, shade(top_, 0.55f));
        }
        if (f_.style == FigureStyle::boy || f_.style == FigureStyle::oldMan) {
            // Trousers' waistband.
            body_.roundedRect({-w / 2, bottom - 0.005f, w / 2, bottom + 0.05f}, 0.02f, pal_.bottom);
        }
        if (f_.style == FigureStyle::toddler) {
            // The romper runs down over the hips.
            body_.roundedRect({-w / 2, hipY_ - b_.upperLeg * 0.45f, w / 2, bottom + 0.05f},
                              w * 0.3f, top_);
        }
    }

    void skirt() {
        if (f_.style != FigureStyle::woman && f_.style != FigureStyle::girl) return;
        bool longSkirt = f_.style == FigureStyle::woman;
        float waist = hipY_ + 0.05f;
        float w = front_ ? b_.bodyW : b_.bodyW * 0.8f;
        // The long hem ends 0.62 of the way down the shin: 0.48 - 0.235 - 0.1395 = 0.1055 for the
        // standing woman. The floor of 0.1 holds it off the ground as the hips sink in a slight
        // crouch.
        float hem = longSkirt ? std::max(0.1f, hipY_ - b_.upperLeg - b_.lowerLeg * 0.62f)
                              : hipY_ - b_.upperLeg * 0.62f;
        // Half the hem's width as a share of the waist's full width: 0.75 makes the hem one and a
        // half times as wide as the waist.
        float flare = longSkirt ? 0.75f : 0.95f;
        // The hem follows the legs a little.
        float sway = front_ ? 0 : (l_.knee[0].x + l_.knee[1].x) * 0.5f;
        // In a deep crouch a hanging skirt would fall through the ground, so the cloth is laid
        // over the thigh as far as knee 0.
        if (pose_.crouch > 0.5f) {
            body_.polygon({{-w / 2, waist},
                           {w / 2, waist},
                           {l_.knee[0].x + 0.02f, hipY_ + 0.02f},
                           {l_.knee[0].x + 0.02f, hipY_ - 0.05f},
                           {-w / 2, hipY_ - 0.05f}},
                          pal_.bottom);
            return;
        }
        body_.polygon(
            {{-w / 2, waist}, {w / 2, waist}, {w * flare + sway, hem}, {-w * flare + sway, hem}},
            pal_.bottom);
        body_.segment({-w * flare + sway, hem}, {w * flare + sway, hem}, 0.012f,
                      shade(pal_.bottom, 0.8f));
    }

    void prop() {
        // The stick stands upright on the ground, which makes no sense for a lying or crouching
        // body.
        if (f_.style != FigureStyle::oldMan || pose_.lying > 0.1f || pose_.crouch > 0.1f) return;
        // Osric's walking stick, planted ahead of him.
        Vec2 hand = l_.hand[0];
        // Height 0 is the ground in the body's space, so the stick stretches or shrinks with the
        // height of the hand.
        Vec2 tip{hand.x + 0.04f, 0.0f};
        body_.segment(hand + Vec2{0, 0.03f}, tip, 0.022f, pal_.accent);
        // The half circle is centred one radius behind the shaft, so its front end, at 0 degrees,
        // meets the shaft's top.
        body_.arc(hand + Vec2{-0.03f, 0.03f}, 0.03f, 0, 180, 0.022f, pal_.accent);
    }

    void head() {
        Vec2 neckBase{headCenter_.x, shoulderY_};
        // Read from the right: move the head's centre up from the neck, tilt, then put the neck in
        // place. The head so turns about the neck's base, and h has its origin at the head's
        // centre.
        Sketch h =
            body_.with(Affine2D::translation(neckBase) * Affine2D::rotation(-pose_.headTilt) *
                       Affine2D::translation(headCenter_ - neckBase));
        float r = b_.headR;
        // Drawn in body_ and not in h, so the neck stays still while the head tilts; it runs 0.3
        // of a radius beyond its length to stay joined.
        if (!gorilla() && b_.neck > 0)
            body_.segment(neckBase, neckBase + Vec2{0, b_.neck + r * 0.3f}, b_.limb * 0.9f,
                          pal_.skin);
        // Hair behind the head must come before the skull, which then covers its middle and leaves
        // a rim.
        hairBack(h, r);
        Color skin = gorilla() ? pal_.hair : pal_.skin;
        if (!front_) h.circle({-r * 0.12f, 0}, r * 0.2f, shade(skin, 0.9f));  // ear
        h.circle({0, 0}, r, skin);
        // From the front the ears are centred near the head's edge, so about half of each sticks
        // out.
        if (front_) {
            h.circle({-r * 0.98f, -r * 0.05f}, r * 0.2f, shade(skin, 0.9f));
            h.circle({r * 0.98f, -r * 0.05f}, r * 0.2f, shade(skin, 0.9f));
        }
        // The fringe and cap go over the skull, and the face after them, so eyes and brows are not
        // hidden by hair.
        hairFront(h, r);
        face(h, r);
    }

    void hairBack(Sketch& h, float r) {
        Color hair = pal_.hair;
        switch (f_.style) {
            case FigureStyle::woman:
                // Miss Grove's bun.
                if (front_)
                    h.circle({0, r * 1.12f}, r * 0.46f, hair);
                else
                    h.circle({-r * 0.62f, r * 0.92f}, r * 0.48f, hair);
                // A tenth wider than the skull, so a rim of hair stays visible; in the side view
                // it is moved toward the back of the head.
                h.ellipse({front_ ? 0 : -r * 0.12f, r * 0.08f}, r * 1.1f, r * 1.04f, hair);
                break;
            case FigureStyle::girl:
                if (front_) {
                    h.circle({-r * 1.12f, -r * 0.05f}, r * 0.4f, hair);
                    h.circle({r * 1.12f, -r * 0.05f}, r * 0.4f, hair);
                    h.circle({-r * 0.85f, r * 0.15f}, r * 0.15f, pal_.accent);
                    h.circle({r * 0.85f, r * 0.15f}, r * 0.15f, pal_.accent);
                } else {
                    h.circle({-r * 1.05f, -r * 0.12f}, r * 0.42f, shade(hair, 0.9f));
                    h.circle({-r * 0.95f, r * 0.05f}, r * 0.4f, hair);
                    // The tie in the accent colour sits where the bunch meets the head, so it is
                    // drawn after the bunch.
                    h.circle({-r * 0.72f, r * 0.3f}, r * 0.15f, pal_.accent);
                }
                h.ellipse({front_ ? 0 : -r * 0.1f, r * 0.05f}, r * 1.08f, r * 1.04f, hair);
                break;
            case FigureStyle::boy:
                h.ellipse({front_ ? 0 : -r * 0.1f, r * 0.1f}, r * 1.05f, r * 1.0f, hair);
                break;
            case FigureStyle::toddler:
                h.ellipse({front_ ? 0 : -r * 0.05f, r * 0.2f}, r * 1.02f, r * 0.9f, hair);
                break;
            // The old man's tufts and the gorilla's brow are left to hairFront.
            default:
                break;
        }
    }

    void hairFront(Sketch& h, float r) {
        Color hair = pal_.hair;
        // Moves the hair backward in the side view, away from the face.
        float fx = front_ ? 0 : -r * 0.08f;
        switch (f_.style) {
            case FigureStyle::woman:
            case FigureStyle::girl:
            case FigureStyle::boy:
                // The fringe reaches from 0.17 to 1.07 of the radius above the centre, which
                // leaves the eyes at 0.1 mostly free.
                h.ellipse({fx, r * 0.62f}, r * 1.03f, r * 0.45f, hair);
                break;
            case FigureStyle::toddler:
                h.ellipse({fx, r * 0.72f}, r * 0.8f, r * 0.32f, hair);
                // A small ring on the crown makes a curl.
                h.ring({r * 0.1f, r * 1.08f}, r * 0.2f, 0.4f, hair);
                break;
            case FigureStyle::oldMan:
                // Bald on top, white tufts over the ears.
                if (front_) {
                    h.circle({-r * 0.92f, r * 0.25f}, r * 0.3f, hair);
                    h.circle({r * 0.92f, r * 0.25f}, r * 0.3f, hair);
                } else {
                    h.circle({-r * 0.72f, r * 0.22f}, r * 0.34f, hair);
                    h.circle({-r * 0.45f, r * 0.55f}, r * 0.22f, hair);
                }
                break;
            case FigureStyle::gorilla:
                // A darker bar forms the brow ridge; in the side view it moves forward and ends at
                // 1.05 radii, just past the outline.
                h.roundedRect({-r * 0.7f + (front_ ? 0 : r * 0.3f), r * 0.18f,
                               r * 0.7f + (front_ ? 0 : r * 0.35f), r * 0.42f},
                              r * 0.12f, shade(hair, 0.7f));
                break;
        }
        if (f_.style == FigureStyle::boy) {
            // Milo's cap: a dome and a brim pointing where he looks.
            std::vector<Vec2> dome;
            // The upper half of an ellipse with its flat side at 0.3 radii; the top comes to 1.16,
            // where the button sits at 1.15. It is drawn over the fringe from the switch above.
            Polygon2D::appendArc(dome, {fx, r * 0.3f}, {r * 1.06f, r * 0.86f}, 0, 180, 16);
            h.polygon(dome, pal_.accent);
            if (front_)
                h.ellipse({0, r * 0.3f}, r * 1.05f, r * 0.13f, shade(pal_.accent, 0.8f));
            else
                h.roundedRect({r * 0.3f, r * 0.24f, r * 1.6f, r * 0.42f}, r * 0.09f,
                              shade(pal_.accent, 0.8f));
            h.circle({fx, r * 1.15f}, r * 0.1f, shade(pal_.accent, 0.7f));
        }
    }

    void face(Sketch& h, float r) {
        Color ink{0.12f, 0.1f, 0.1f, 1};
        Color white{1, 1, 1, 1};
        float ex[2], ey = r * 0.1f;
        if (front_) {
            ex[0] = -r * 0.36f;
            ex[1] = r * 0.36f;
        } else {
            // Both eyes show in the side view, the face being turned a little to the viewer; ex[0]
            // is the one nearer the nose.
            ex[0] = r * 0.62f;
            ex[1] = r * 0.18f;
        }
        // Moves the pupils toward where the figure looks; facing the camera they stay centred.
        float look = front_ ? 0 : r * 0.05f;
        FigureFace fc = pose_.face;
        Vec2 mouth{front_ ? 0 : r * 0.5f, -r * 0.45f};
        // The gorilla gets a face patch, a muzzle and nostrils first, and its mouth moves onto the
        // muzzle, at 0.58 radii below the centre.
        if (gorilla()) {
            Vec2 muzzle{front_ ? 0 : r * 0.38f, -r * 0.38f};
            h.ellipse({front_ ? 0 : r * 0.3f, -r * 0.02f}, r * 0.72f, r * 0.66f, pal_.skin);
            h.ellipse(muzzle, r * 0.6f, r * 0.42f, shade(pal_.skin, 1.15f));
            h.circle(muzzle + Vec2{-r * 0.12f, r * 0.1f}, r * 0.06f, ink);
            h.circle(muzzle + Vec2{r * 0.12f, r * 0.1f}, r * 0.06f, ink);
            mouth = muzzle + Vec2{0, -r * 0.2f};
            ey = r * 0.12f;
        }
        float eyeR = r * (fc == FigureFace::scared || fc == FigureFace::surprised ? 0.2f : 0.16f);
        if (gorilla()) eyeR *= 0.7f;
        for (int i = 0; i < 2; ++i) {
            Vec2 e{ex[i], ey};
            // Dizzy eyes are crosses and happy ones upward curves; both replace the eyeball, so
            // the rest of the loop is skipped.
            if (fc == FigureFace::dizzy) {
                float d = eyeR * 0.8f;
                h.segment(e + Vec2{-d, -d}, e + Vec2{d, d}, r * 0.08f, ink);
                h.segment(e + Vec2{-d, d}, e + Vec2{d, -d}, r * 0.08f, ink);
                continue;
            }
            if (fc == FigureFace::happy) {
                h.arc(e + Vec2{0, -eyeR * 0.3f}, eyeR * 0.8f, 20, 160, r * 0.08f, ink);
                continue;
            }
            // The gorilla has no eye whites. Its eye is smaller but the dark part fills more of
            // it: 0.16 * 0.7 * 0.8 is about 0.09 of the radius, as large as the others' pupils.
            if (!gorilla()) h.circle(e, eyeR, white);
            h.circle(e + Vec2{look, 0}, eyeR * (gorilla() ? 0.8f : 0.55f), ink);
        }
        // Brows tell anger, fear and sorrow apart.
        float browY = ey + eyeR + r * 0.1f;
        // Moves the inner end of each brow: -1 lowers it into a frown, 1 raises it for sorrow or
        // fear, 0 leaves it level.
        float tilt = 0;
        if (fc == FigureFace::angry) tilt = -1;
        if (fc == FigureFace::sad || fc == FigureFace::scared) tilt = 1;
        Color brow =
            f_.style == FigureStyle::oldMan ? pal_.hair : shade(pal_.hair, gorilla() ? 0.6f : 0.8f);
        float browW = f_.style == FigureStyle::oldMan ? r * 0.13f : r * 0.07f;
        float lift = fc == FigureFace::surprised || fc == FigureFace::scared ? r * 0.08f : 0;
        for (int i = 0; i < 2; ++i) {
            // Points from each eye toward the other one. The sign flips between the views because
            // ex[0] is the left eye from the front and the right one from the side; without this
            // the brows would slant the wrong way.
            float inner = front_ ? (i == 0 ? 1.0f : -1.0f) : (i == 0 ? -1.0f : 1.0f);
            Vec2 a{ex[i] - inner * eyeR, browY + lift};
            Vec2 b{ex[i] + inner * eyeR, browY + lift + tilt * r * 0.12f};
            h.segment(a, b, browW, brow);
        }
        if (!gorilla()) {
            // From the side the nose is centred at 0.95 radii, so it breaks the head's outline and
            // shows the way the figure faces.
            Vec2 nose = front_ ? Vec2{0, -r * 0.1f} : Vec2{r * 0.95f, -r * 0.08f};
            h.circle(nose, r * (f_.style == FigureStyle::oldMan ? 0.17f : 0.12f),
                     shade(pal_.skin, 0.88f));
        }
        if (f_.style == FigureStyle::toddler || f_.style == FigureStyle::girl) {
            Color blush{1, 0.55f, 0.6f, 0.6f};
            h.circle({front_ ? -r * 0.55f : r * 0.35f, -r * 0.25f}, r * 0.14f, blush);
            if (front_) h.circle({r * 0.55f, -r * 0.25f}, r * 0.14f, blush);
        }
        Color lips{0.55f, 0.15f, 0.15f, 1};
        // A speaker's mouth opens with the loudness of the line being spoken.
        const LipSync* lipSync = f_.object().getComponent<LipSync>();
        // Without a LipSync on the object the value is 0, and the face alone shapes the mouth.
        const float talk = lipSync ? std::clamp(lipSync->mouthOpen(), 0.0f, 1.0f) : 0.0f;
        // Below 0.05 the mouth counts as closed, so faint sound does not hide the expression.
        // Above it the opening replaces the face's mouth, and also a sad face's tear; loudness 0.5
        // gives a half-height of 0.15 radii.
        if (talk > 0.05f) {
            h.ellipse(mouth, r * 0.16f, r * (0.04f + 0.22f * talk), lips);
        } else
            switch (fc) {
                case FigureFace::happy: {
                    std::vector<Vec2> smile;
                    // The lower half of an ellipse, from 180 to 360 degrees, filled as an open
                    // smile.
                    Polygon2D::appendArc(smile, mouth + Vec2{0, r * 0.08f}, {r * 0.3f, r * 0.24f},
                                         180, 360, 10);
                    h.polygon(smile, lips);
                    break;
                }
                case FigureFace::sad:
                    // The upper part of a circle, so the corners of the mouth hang down.
                    h.arc(mouth + Vec2{0, -r * 0.15f}, r * 0.2f, 30, 150, r * 0.07f, ink);
                    // Tears.
                    h.ellipse({ex[0], ey - r * 0.35f}, r * 0.06f, r * 0.1f,
                              Color{0.45f, 0.7f, 1, 0.9f});
                    break;
                case FigureFace::scared:
                case FigureFace::surprised:
                case FigureFace::dizzy:
                    h.ellipse(mouth, r * 0.13f, r * 0.17f, lips);
                    break;
                case FigureFace::angry:
                    h.segment(mouth + Vec2{-r * 0.18f, 0}, mouth + Vec2{r * 0.18f, -r * 0.03f},
                              r * 0.07f, ink);
                    break;
                case FigureFace::neutral:
                    // A short piece from the bottom of a circle centred above the mouth, which
                    // gives a nearly flat line with slightly raised corners.
                    h.arc(mouth + Vec2{0, r * 0.12f}, r * 0.18f, 230, 310, r * 0.06f, ink);
                    break;
            }
        // The moustache comes after the mouth and lies between 0.04 and 0.28 radii above its
        // centre, so speech stays visible below it.
        if (f_.style == FigureStyle::oldMan)
            h.ellipse(mouth + Vec2{0, r * 0.16f}, r * 0.32f, r * 0.12f, pal_.hair);
        if (f_.style == FigureStyle::woman) {
            // Miss Grove's glasses.
            for (int i = 0; i < 2; ++i) h.ring({ex[i], ey}, r * 0.27f, 0.25f, pal_.accent);
            if (front_)
                h.segment({ex[0] + r * 0.26f, ey}, {ex[1] - r * 0.26f, ey}, r * 0.06f, pal_.accent);
            else
                h.segment({ex[1] + r * 0.26f, ey}, {ex[0] - r * 0.26f, ey}, r * 0.06f, pal_.accent);
        }
    }

    // Paints from the far side to the near one, with the far arm and leg darkened for depth. The
    // near arm comes last so that it passes over the torso and its hand closes over the stick.
    void drawSide() {
        arm(1, 0.82f);
        leg(1, 0.85f);
        leg(0, 1);
        skirt();
        torso();
        head();
        prop();
        arm(0, 1);
    }

    // Both sides are equally near here, so nothing is darkened. The torso goes over the arms to
    // hide the shoulder joints, and the stick is left out.
    void drawFront() {
        leg(0, 1);
        leg(1, 1);
        skirt();
        arm(0, 1);
        arm(1, 1);
        torso();
        head();
    }

    // A reference, so the figure has to outlive the painter, which exists only for one draw call.
    const CharacterFigure& f_;
    Sketch s_;
    // Starts as a copy of s_ and so must be declared after it, because members are initialised in
    // the order of declaration.
    Sketch body_ = s_;
    Build b_;
    CharacterFigure::Palette pal_;
    FigurePose pose_;
    bool front_;
    float hipY_ = 0, shoulderY_ = 0;
    Vec2 headCenter_;
    Limbs l_{};
};

}  // namespace

void FigureDrawer::draw(Painter& painter, const CharacterFigure& figure, const Affine2D& toTarget) {
    float h = figure.resolvedHeight();
    // Only a left-facing figure is mirrored; the camera view uses the plain map.
    float mirror = figure.facing() == CharacterFigure::Facing::left ? -1.0f : 1.0f;
    // Scales from figure units before toTarget applies: a figure 1.7 high facing left gets -1.7
    // and 1.7.
    Affine2D m = toTarget * Affine2D::scaling({h * mirror, h});
    float alpha = figure.tint.a;
    // The dissolve cuts the figure from the top down, as it does sprites.
    float scan = std::clamp(figure.scan, 0.0f, 1.0f);
    // Leaves before the clip is pushed, so a figure that cannot be seen costs no drawing and the
    // pushes and pops stay paired.
    if (scan <= 0 || alpha <= 0) return;
    bool clip = scan < 1;
    if (clip) {
        // The window is two heights wide on either side and its top follows scan: at height 2 and
        // scan 0.5 it lies at 1.1. It starts one height below the feet, so nothing is cut there.
        Vec2 a = toTarget.apply({-h * 2, -h}), b = toTarget.apply({h * 2, h * scan * 1.1f});
        painter.pushClip(a.x, a.y, b.x, b.y);
    }
    FigurePainter(figure, Sketch(painter, m, figure.tint)).draw();
    // Must match the push above, or the clip would stay on for whatever is painted next.
    if (clip) painter.popClip();
}

}  // namespace engine
