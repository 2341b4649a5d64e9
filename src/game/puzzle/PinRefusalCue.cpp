/*
 * Draws a padlock on a locked pin and tints the pin's sprites for a moment after a refusal. The
 * owner calls update each frame, which runs the flash timer down and creates, shows, hides or
 * places the padlock. A call to flash saves the current tints and starts the timer; endFlash
 * restores them, so a flash lasts until update has run often enough. Both effects depend on
 * FeedbackEffects::enabled, but a flash already begun still ends when that is switched off.
 */
#include "game/puzzle/PinRefusalCue.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "game/level/FeedbackEffects.h"

namespace {

constexpr int kAbovePin = 3;

// Builds one piece of the padlock as a child of the mark, so moving the mark moves all pieces. The
// ring gets no outline; the other shapes do.
engine::Sprite& part(engine::Engine& engine, engine::Object& mark, const char* name,
                     engine::SpriteShape shape, engine::Vec2 size, engine::Vec3 at,
                     const engine::Color& color, int order) {
    engine::Object& o = engine.createObject(name, &mark);
    o.transform().setLocalPosition(at);
    auto* s = o.addComponent<engine::Sprite>();
    s->shape = shape;
    s->size = size;
    s->color = color;
    s->outlineColor = {0.25f, 0.2f, 0.12f, 1};
    s->outlineWidth = shape == engine::SpriteShape::ring ? 0 : 0.025f;
    s->cornerRadius = 0.05f;
    s->thickness = 0.35f;
    s->sortingOrder = order;
    return *s;
}

}  // namespace

void PinRefusalCue::update(engine::Object& pin, bool locked, float deltaTime) {
    // Runs before the lock test and its early return, so tints are restored on unlocked pins too.
    // With steps of 0.125 s the timer goes 0.3, 0.175, 0.05, then below zero, and the flash ends
    // on the third update.
    if (flashLeft_ > 0) {
        flashLeft_ -= deltaTime;
        if (flashLeft_ <= 0) endFlash();
    }
    const bool show = locked && FeedbackEffects::enabled;
    if (!show) {
        if (mark_ && mark_->activeSelf()) mark_->setActive(false);
        return;
    }
    // Built on first need and then kept, hidden or shown; an empty reference leads to a new one.
    if (!mark_) {
        engine::Engine& engine = pin.engine();
        engine::Object& mark = engine.createObject("LockMark", &pin);
        int order = kAbovePin;
        // The pieces stack above the pin's own sprite: with its order at 5, the shackle gets 8,
        // the body 9 and the keyhole 10.
        if (auto* s = pin.getComponent<engine::Sprite>()) order += s->sortingOrder;
        const engine::Color steel{0.62f, 0.64f, 0.68f, 1}, brass{0.98f, 0.76f, 0.2f, 1};
        part(engine, mark, "Shackle", engine::SpriteShape::ring, {0.26f, 0.3f}, {0, 0.12f, 0},
             steel, order);
        part(engine, mark, "Body", engine::SpriteShape::roundedRectangle, {0.34f, 0.26f},
             {0, -0.04f, 0}, brass, order + 1);
        part(engine, mark, "Keyhole", engine::SpriteShape::circle, {0.07f, 0.07f},
             {0, -0.03f, 0}, {0.25f, 0.2f, 0.12f, 1}, order + 2);
        mark_ = &mark;
    }
    if (!mark_->activeSelf()) mark_->setActive(true);
    // Repeated each frame while shown, because the padlock is a child and would otherwise turn
    // with the pin.
    place(pin);
}

void PinRefusalCue::place(engine::Object& pin) {
    // By the handle (the ring at the sprite's left end, the right when flipped),
    // upright whichever way the pin is turned.
    float handle = 0;
    if (auto* s = pin.getComponent<engine::Sprite>()) {
        const engine::Vec2 size = s->extent();
        // Half the shorter side in from the left end: a 2 by 0.5 sprite gives -1 + 0.25 = -0.75,
        // or 0.75 when flipped.
        handle = -size.x / 2 + std::min(size.x, size.y) / 2;
        if (s->flipX) handle = -handle;
    }
    const engine::Vec3 scale = pin.transform().localScale();
    // Rotation alone does not apply scale, so the offset is scaled first and then turned with the
    // pin.
    const engine::Vec3 at =
        pin.transform().position() + pin.transform().rotation() * engine::Vec3{handle * scale.x, 0, 0};
    engine::Transform& t = mark_->transform();
    t.setRotation(engine::Quat{});
    // On the handle itself, where the player's finger goes.
    t.setPosition(at + engine::Vec3{0, 0.06f, -0.05f});
}

void PinRefusalCue::flash(engine::Object& pin) {
    if (!FeedbackEffects::enabled) return;
    // Tints are saved only when no flash is running. A second refusal during a flash just restarts
    // the timer; saving again would record the red tint as the original and leave the pin red.
    if (flashLeft_ <= 0) {
        tinted_.clear();
        // The pin's own picture and its art, not the padlock.
        std::vector<engine::Object*> todo{&pin};
        while (!todo.empty()) {
            engine::Object* o = todo.back();
            todo.pop_back();
            // Skipping the mark also skips its pieces, since its children are never queued.
            if (o == mark_.get()) continue;
            if (auto* s = o->getComponent<engine::Sprite>()) {
                tinted_.emplace_back(s, s->tint);
                s->tint = engine::Drawable::multiply(s->tint, kFlashTint);
            }
            for (engine::Object* c : o->children()) todo.push_back(c);
        }
    }
    flashLeft_ = kFlashSeconds;
}

void PinRefusalCue::endFlash() {
    // Sprites destroyed during the flash are passed over. Clearing the list makes a second call
    // harmless.
    for (auto& [sprite, tint] : tinted_)
        if (sprite) sprite->tint = tint;
    tinted_.clear();
    flashLeft_ = 0;
}
