#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/UiFrame.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class Canvas;
class Object;

// The layout rectangle of a widget, relative to its parent's rectangle (the
// nearest ancestor with one, else the whole canvas). Anchors are fractions of
// the parent; equal anchors pin the widget to one point and size is its size,
// apart anchors stretch it with the parent and size is added to that span.
// The pivot is the point of the widget placed at anchoredPosition from the
// anchors. The object's transform adds on top (position offset, turn about z,
// scale), so tweens made for scene objects also move and scale widgets.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 size{100, 100};

    // This widget's frame inside its parent's.
    UiFrame frameIn(const UiFrame& parent) const;

    // The frame of any object under a canvas, for the given screen; nothing
    // when it is not under one. Objects without a rectangle take their parent's.
    static std::optional<UiFrame> frameOf(const Object& object, Vec2 screenPixels);
    // The whole canvas as a frame.
    static UiFrame canvasFrame(const Canvas& canvas, Vec2 screenPixels);

    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    void stretchToParent();

    void SetAnchoredPosition(Vec3 p) { anchoredPosition = {p.x, p.y}; }
    void SetAnchoredY(float y) { anchoredPosition.y = y; }
    void SetSize(Vec3 s) { size = {s.x, s.y}; }
};

}  // namespace engine
