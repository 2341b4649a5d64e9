/*
 * Works out how a figure looks and moves: its colours, height, facing and the pose for the current
 * moment. The motion comes from a state name, taken from the Animator or the figure's own field,
 * and onFrame advances two clocks that pose hands to FigurePose. Colours and height set on the
 * figure override the defaults of its style, and worn material colours override both.
 */
#include "render/CharacterFigure.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace engine {
namespace {

Color hex(const char* text) {
    // The result is dereferenced unchecked, so pass only literals that are known to parse.
    return *Color::parse(text);
}

Color orDefault(const Color& c, const Color& fallback) {
    // Any alpha above 0 counts as set, so a faint colour still replaces the fallback.
    return c.a > 0 ? c : fallback;
}

}  // namespace

CharacterFigure::Palette CharacterFigure::defaultPalette(FigureStyle s) {
    switch (s) {
        case FigureStyle::woman:
            // The order is that of Palette: skin, hair, top, bottom, shoes, accent.
            return {hex("#f1c7a5"), hex("#6b3e26"), hex("#7a4ea3"),
                    hex("#33396b"), hex("#3a2a20"), hex("#222222")};
        case FigureStyle::boy:
            return {hex("#f3c9a0"), hex("#4a2c17"), hex("#e04b3a"),
                    hex("#2f5fa8"), hex("#f4f4f4"), hex("#22a0e0")};
        case FigureStyle::girl:
            return {hex("#f6d0b0"), hex("#e09a2a"), hex("#ef6fa8"),
                    hex("#ef6fa8"), hex("#b03060"), hex("#ffd34d")};
        case FigureStyle::gorilla:
            return {hex("#7a5c4c"), hex("#2e2a28"), hex("#4a4442"),
                    hex("#2e2a28"), hex("#241f1d"), hex("#1a1614")};
        case FigureStyle::oldMan:
            return {hex("#e9bfa0"), hex("#e8e8e8"), hex("#8a6a3f"),
                    hex("#5d6168"), hex("#2b2420"), hex("#7b4a22")};
        case FigureStyle::toddler:
            return {hex("#f7d4b8"), hex("#c9822e"), hex("#7fc97f"),
                    hex("#7fc97f"), hex("#ffffff"), hex("#ff8fa0")};
    }
    return {};
}

float CharacterFigure::defaultHeight(FigureStyle s) {
    switch (s) {
        case FigureStyle::woman:
            return 1.7f;
        case FigureStyle::boy:
            return 1.25f;
        case FigureStyle::girl:
            return 1.2f;
        case FigureStyle::gorilla:
            return 1.9f;
        case FigureStyle::oldMan:
            return 1.6f;
        case FigureStyle::toddler:
            return 0.85f;
    }
    return 1.5f;
}

CharacterFigure::Palette CharacterFigure::palette() const {
    Palette d = defaultPalette(style);
    // A worn style's colours (material values) come over the figure's own.
    auto pick = [this](std::string_view worn, const Color& own, const Color& base) {
        // The worn colour wins, then the figure's field, then the style default. A boy with a red
        // topColor and a green worn top shows green, and goes back to red once the worn value has
        // alpha 0. Skin has no worn layer.
        return orDefault(materialColor(worn, {0, 0, 0, 0}), orDefault(own, base));
    };
    return {orDefault(skinColor, d.skin),           pick(kWornHair, hairColor, d.hair),
            pick(kWornTop, topColor, d.top),        pick(kWornBottom, bottomColor, d.bottom),
            pick(kWornShoes, shoeColor, d.shoes),   pick(kWornAccent, accentColor, d.accent)};
}

float CharacterFigure::resolvedHeight() const {
    // Zero and negative heights both mean the style's default.
    return height > 0 ? height : defaultHeight(style);
}

CharacterFigure::Facing CharacterFigure::facing() const {
    Vec3 f = transform().forward();
    // Tested before left and right, so a forward of (-0.6, 0, -0.8) faces the camera although it
    // also points left.
    if (f.z < -0.7f) return Facing::camera;
    // The small margin keeps a forward x of 0 or -0.03 facing right, so rounding noise does not
    // flip the figure.
    return f.x < -0.05f ? Facing::left : Facing::right;
}

std::string CharacterFigure::currentStateName() const {
    // An Animator without a controller is passed over here and the state field is used, though
    // onFrame still applies its speed and time setting.
    if (const Animator* a = object().getComponent<Animator>(); a && a->controller())
        return a->currentStateName();
    return state;
}

FigurePose CharacterFigure::pose() const {
    FigureMotion m = motion();
    // The state can change after the last onFrame, while motionTime_ still belongs to the old
    // motion; passing 0 starts the new one from its beginning.
    return FigurePose::of(m, phase_, m == lastMotion_ ? motionTime_ : 0);
}

Vec2 CharacterFigure::extent() const {
    // A height of 1.25 gives an extent of 2.75 by 3.5.
    float h = resolvedHeight();
    // Room for arms raised, a lying body and props on either side.
    return {h * 2.2f, h * 2.8f};
}

void CharacterFigure::onFrame() {
    const Animator* a = object().getComponent<Animator>();
    const Time& t = engine().time();
    float dt = a && a->unscaledTime ? t.unscaledDeltaTime() : t.deltaTime();
    if (a) dt *= a->speed;
    // phase_ runs on across motion changes, while motionTime_ below restarts with each new motion.
    // Both scale alike: a 0.02 second frame with Animator speed 1.5 and animationSpeed 2 adds
    // 0.06.
    phase_ += dt * animationSpeed;
    FigureMotion m = motion();
    if (m != lastMotion_) {
        lastMotion_ = m;
        // Reset before this frame's step is added, so a new motion already counts the current
        // frame.
        motionTime_ = 0;
    }
    motionTime_ += dt * animationSpeed;
}

PH_COMPONENT(CharacterFigure) {
    t.inherit<Drawable>();
    t.field("style", &CharacterFigure::style);
    t.field("height", &CharacterFigure::height);
    t.field("skinColor", &CharacterFigure::skinColor);
    t.field("hairColor", &CharacterFigure::hairColor);
    t.field("topColor", &CharacterFigure::topColor);
    t.field("bottomColor", &CharacterFigure::bottomColor);
    t.field("shoeColor", &CharacterFigure::shoeColor);
    t.field("accentColor", &CharacterFigure::accentColor);
    t.field("state", &CharacterFigure::state);
    t.field("animationSpeed", &CharacterFigure::animationSpeed);
    t.op("SetState", &CharacterFigure::SetState);
}

}  // namespace engine
