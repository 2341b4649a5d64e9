/*
 * Turns pointer events into button and slider actions, and reports whether the interface took each
 * one. A press is raycast against the laid-out canvases; capturing_ records whether anything was
 * hit, and at most one of pressed_ and dragging_ remembers the widget in use. Drags and releases
 * do nothing unless a press set capturing_ first. Layout is looked up again for every raycast, and
 * endOfFrame lets go of a button that became unusable while held.
 */
#include "engine/ui/UiSystem.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/input/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

bool catchesPointer(const Object& o) {
    if (const Image* i = o.getComponent<Image>(); i && i->enabled() && i->raycastTarget)
        return true;
    if (const Text* t = o.getComponent<Text>(); t && t->enabled() && t->raycastTarget) return true;
    if (const Button* b = o.getComponent<Button>(); b && b->enabled()) return true;
    if (const Slider* s = o.getComponent<Slider>(); s && s->enabled()) return true;
    return false;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    engine_.addSystem(this);
    if (Input* input = Input::of(engine_)) connect(*input);
}

UiSystem::~UiSystem() {
    engine_.removeSystem(this);
    // The input may have gone first; only a live one still holds our hooks.
    if (input_ && Input::of(engine_) == input_) {
        input_->setUiHandler(nullptr);
        input_->setUiHitTest(nullptr);
    }
}

void UiSystem::connect(Input& input) {
    input_ = &input;
    input.setUiHandler([this](PointerPhase phase, Vec2 screen) {
        switch (phase) {
            case PointerPhase::Pressed:
                return pointerPressed(screen);
            case PointerPhase::Dragged:
                return pointerDragged(screen);
            case PointerPhase::Released:
                return pointerReleased(screen);
        }
        // Reached only for a phase outside the three cases; false leaves the event to the scene.
        return false;
    });
    input.setUiHitTest([this](Vec2 screen) { return isPointerOverUi(screen); });
}

Vec2 UiSystem::screenSize() const {
    return screenSize_ ? screenSize_() : Screen::size();
}

UiSystem::Hit UiSystem::raycast(Vec2 screen) const {
    UiLayout layout(engine_, screenSize());
    const auto& elements = layout.elements();
    const auto& canvases = layout.canvases();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        Vec2 p = UiLayout::toCanvas(*c, screen);
        // Walks backwards without the unsigned index wrapping inside the loop: with first 4 and
        // count 3, i starts at 7 and the body sees 6, 5 and 4.
        for (std::size_t i = c->first + c->count; i-- > c->first;) {
            const UiLayout::Element& e = elements[i];
            // An element that does not catch the pointer is passed over, so the search goes on to
            // what lies beneath it.
            if (!e.effect.blocksRaycasts || !catchesPointer(*e.object)) continue;
            if (!e.frame.contains(p)) continue;
            Hit hit;
            hit.object = e.object;
            // Climbs from the hit element towards its canvas and stops at the nearest object with
            // a button or slider, so a label inside a button finds that button.
            for (Object* o = e.object; o; o = o->parent()) {
                if (!hit.button) hit.button = o->getComponent<Button>();
                if (!hit.slider) hit.slider = o->getComponent<Slider>();
                if (hit.button || hit.slider || o == &c->canvas->object()) break;
            }
            return hit;
        }
    }
    return {};
}

bool UiSystem::isPointerOverUi(Vec2 screen) const {
    return static_cast<bool>(raycast(screen).object);
}

bool UiSystem::pointerPressed(Vec2 screen) {
    // A press may arrive while an earlier one is still held; its button must leave the pressed
    // state before it is forgotten.
    if (Button* b = pressed_.get()) b->setPressed(false);
    pressed_.reset();
    dragging_.reset();
    Hit hit = raycast(screen);
    capturing_ = static_cast<bool>(hit.object);
    if (!capturing_) return false;
    if (Button* b = hit.button.get(); b && b->isInteractable()) {
        pressed_ = b;
        b->setPressed(true);
    } else if (Slider* s = hit.slider.get(); s && s->isInteractable()) {
        dragging_ = s;
        // Applies the press position at once, so the slider moves without waiting for a drag. This
        // relies on capturing_ being set above.
        pointerDragged(screen);
    }
    return true;
}

bool UiSystem::pointerDragged(Vec2 screen) {
    if (!capturing_) return false;
    // Leaving the button only changes its look; pressed_ is kept, so coming back before the
    // release still clicks.
    if (Button* b = pressed_.get()) b->setPressed(raycast(screen).button == b);
    if (Slider* s = dragging_.get(); s && s->isInteractable()) {
        // The slider needs its current frame and the pointer in the units of its own canvas, so
        // both are taken from the same layout.
        UiLayout layout(engine_, screenSize());
        for (const auto& c : layout.canvases())
            for (std::size_t i = c.first; i < c.first + c.count; ++i)
                if (layout.elements()[i].object == &s->object()) {
                    s->dragTo(layout.elements()[i].frame, UiLayout::toCanvas(c, screen));
                    return true;
                }
    }
    return true;
}

bool UiSystem::pointerReleased(Vec2 screen) {
    if (!capturing_) return false;
    capturing_ = false;
    dragging_.reset();
    Button* b = pressed_.get();
    // All press state is cleared before click() runs, so click handlers find no press in progress.
    pressed_.reset();
    if (!b) return true;
    b->setPressed(false);
    if (raycast(screen).button == b) b->click();
    return true;
}

bool UiSystem::clickButton(Object& object) {
    Button* b = object.getComponent<Button>();
    // No raycast is made here, so a button covered by another widget is not ruled out.
    if (!b || !object.activeInHierarchy()) return false;
    return b->click();
}

bool UiSystem::clickButton(Engine& engine, std::string_view path) {
    Object* o = engine.find(path);
    return o && clickButton(*o);
}

void UiSystem::endOfFrame() {
    // A button hidden or switched off mid-press shows its normal state again.
    if (Button* b = pressed_.get(); b && !b->isInteractable()) {
        b->setPressed(false);
        pressed_.reset();
    }
}

}  // namespace engine
