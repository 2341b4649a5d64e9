#pragma once

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFrame.h"
#include "engine/math/Vec2.h"

namespace engine {

class Canvas;
class Engine;
class Object;

// Every visible widget of every canvas with its frame and the canvas groups'
// effect on it, in drawing order: canvases by sort order, then each canvas's
// tree parent first, siblings in order. The renderer draws this list; the
// pointer searches it backwards.
class UiLayout {
public:
    struct Element {
        Object* object = nullptr;
        const Canvas* canvas = nullptr;
        UiFrame frame;
        CanvasGroup::Effect effect;
    };
    struct CanvasEntry {
        const Canvas* canvas = nullptr;
        float scale = 1;                   // screen pixels per canvas unit
        std::size_t first = 0, count = 0;  // its elements
    };

    UiLayout(const Engine& engine, Vec2 screenPixels);

    const std::vector<Element>& elements() const { return elements_; }
    const std::vector<CanvasEntry>& canvases() const { return canvases_; }
    Vec2 screen() const { return screen_; }

    // Screen pixels (origin bottom left, y up) to a canvas's units, and back.
    static Vec2 toCanvas(const CanvasEntry& c, Vec2 screen) { return screen / c.scale; }
    static Vec2 toScreen(const CanvasEntry& c, Vec2 canvas) { return canvas * c.scale; }

private:
    void visit(Object& object, const Canvas& canvas, const UiFrame& frame,
               const CanvasGroup::Effect& effect);

    Vec2 screen_;
    std::vector<Element> elements_;
    std::vector<CanvasEntry> canvases_;
};

}  // namespace engine
