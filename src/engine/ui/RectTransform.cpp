/*
 * Works out where a widget lies on its canvas by climbing to the nearest canvas and then applying
 * each rectangle on the way back down. Nothing is cached, so a changed anchor or transform shows
 * in the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace engine {

UiFrame RectTransform::frameIn(const UiFrame& parent) const {
    const UiRect& p = parent.rect;
    // Anchor fractions become points in the parent's local units: on a parent from -50 to 50,
    // anchor 0.25 gives -25.
    Vec2 aMin{p.xMin + anchorMin.x * p.width(), p.yMin + anchorMin.y * p.height()};
    Vec2 aMax{p.xMin + anchorMax.x * p.width(), p.yMin + anchorMax.y * p.height()};
    // With anchors 0 and 1 on a parent 200 wide, size -20 gives a width of 180.
    float w = aMax.x - aMin.x + size.x;
    float h = aMax.y - aMin.y + size.y;
    const Transform& t = transform();
    Vec3 offset = t.localPosition();
    Vec2 at{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x + offset.x,
            aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y + offset.y};

    UiFrame f;
    // The point is still in the parent's unscaled, unturned units; toCanvas applies both.
    f.origin = parent.toCanvas(at);
    float turn = t.localEulerAngles().z;
    // Brings a turn such as 350 degrees to -10.
    if (turn > 180) turn -= 360;
    f.angle = parent.angle + turn;
    Vec3 s = t.localScale();
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    // The pivot is the zero point: width 100 with pivot 0.5 runs from -50 to 50. Scale stays out
    // of the rectangle, so children anchor to the unscaled size.
    f.rect = {-pivot.x * w, -pivot.y * h, (1 - pivot.x) * w, (1 - pivot.y) * h};
    return f;
}

UiFrame RectTransform::canvasFrame(const Canvas& canvas, Vec2 screenPixels) {
    Vec2 s = canvas.sizeFor(screenPixels);
    UiFrame f;
    f.rect = {0, 0, s.x, s.y};
    return f;
}

std::optional<UiFrame> RectTransform::frameOf(const Object& object, Vec2 screenPixels) {
    // Tested before the parent, so a nested canvas starts a fresh frame and its own RectTransform
    // is not used.
    if (const Canvas* c = object.getComponent<Canvas>()) return canvasFrame(*c, screenPixels);
    if (!object.parent()) return std::nullopt;
    auto parent = frameOf(*object.parent(), screenPixels);
    if (!parent) return std::nullopt;
    if (const RectTransform* r = object.getComponent<RectTransform>()) return r->frameIn(*parent);
    return parent;
}

void RectTransform::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    size = {0, 0};
    anchoredPosition = {0, 0};
}

PH_COMPONENT(RectTransform) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("anchoredPosition", &RectTransform::anchoredPosition);
    t.field("size", &RectTransform::size);
    t.op("SetAnchoredPosition", &RectTransform::SetAnchoredPosition);
    t.op("SetAnchoredY", &RectTransform::SetAnchoredY);
    t.op("SetSize", &RectTransform::SetSize);
}

}  // namespace engine
