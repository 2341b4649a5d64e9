/*
 * Keeps a value within its limits and shows it by moving the anchors of the fill and handle. A
 * drag becomes a fraction of the rectangle, then a value, and ends in setValue, which stores,
 * redraws and notifies in that order. The per-frame refresh also picks up fields written directly.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace engine {

float Slider::clamped(float v) const {
    // The limits may be given in reverse, and std::clamp needs the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) {
    value = clamped(v);
    refreshVisuals();
}

void Slider::setValue(float v) {
    float before = value;
    setValueWithoutNotify(v);
    // Compared after clamping, so pushing a slider already at its maximum further up notifies
    // nobody.
    if (value == before) return;
    onValueChanged.invoke();
    // Iterating over a copy lets a listener add another without invalidating the loop; the new one
    // is first called on a later change.
    auto listeners = valueListeners_;
    for (auto& l : listeners) l(value);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero.
    if (maxValue == minValue) return 0;
    // Reversed limits work too: from 10 to 0, value 7 gives -3 / -10 = 0.3.
    return std::clamp((clamped(value) - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * t);
}

bool Slider::isInteractable() const {
    // setValue and dragTo do not consult this, so input code asks before dragging.
    return interactable && isActiveAndEnabled() && CanvasGroup::effectOn(object()).interactable;
}

void Slider::dragTo(const UiFrame& frame, Vec2 canvasPoint) {
    // Undoing turn and scale makes the drag follow the slider's own axis even when it is rotated.
    Vec2 local = frame.toLocal(canvasPoint);
    const UiRect& r = frame.rect;
    float t = 0;
    switch (direction) {
        case SliderDirection::leftToRight:
            // On a rectangle from -100 to 100, local x 50 gives 150 / 200 = 0.75, and 0.25 for
            // rightToLeft. An empty rectangle gives 0.
            t = r.width() > 0 ? (local.x - r.xMin) / r.width() : 0;
            break;
        case SliderDirection::rightToLeft:
            t = r.width() > 0 ? (r.xMax - local.x) / r.width() : 0;
            break;
        case SliderDirection::bottomToTop:
            t = r.height() > 0 ? (local.y - r.yMin) / r.height() : 0;
            break;
        case SliderDirection::topToBottom:
            t = r.height() > 0 ? (r.yMax - local.y) / r.height() : 0;
            break;
    }
    setNormalizedValue(std::clamp(t, 0.0f, 1.0f));
}

void Slider::refreshVisuals() {
    float t = normalizedValue();
    bool horizontal =
        direction == SliderDirection::leftToRight || direction == SliderDirection::rightToLeft;
    bool reversed =
        direction == SliderDirection::rightToLeft || direction == SliderDirection::topToBottom;
    if (RectTransform* fill = fillRect.get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        float& from = horizontal ? lo.x : lo.y;
        float& to = horizontal ? hi.x : hi.y;
        // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
        if (reversed)
            from = 1 - t;
        else
            to = t;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        // Equal anchors along the axis pin the handle to a point, while 0 and 1 across it stretch
        // the handle over the slider's thickness.
        float at = reversed ? 1 - t : t;
        if (horizontal) {
            handle->anchorMin = {at, 0};
            handle->anchorMax = {at, 1};
        } else {
            handle->anchorMin = {0, at};
            handle->anchorMax = {1, at};
        }
    }
}

PH_COMPONENT(Slider) {
    t.field("minValue", &Slider::minValue);
    t.field("maxValue", &Slider::maxValue);
    t.field("value", &Slider::value);
    t.field("wholeNumbers", &Slider::wholeNumbers);
    t.field("interactable", &Slider::interactable);
    t.field("direction", &Slider::direction);
    t.field("fillRect", &Slider::fillRect);
    t.field("handleRect", &Slider::handleRect);
    t.field("onValueChanged", &Slider::onValueChanged);
    t.op("SetValue", &Slider::SetValue);
}

}  // namespace engine
