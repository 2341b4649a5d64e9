/*
 * Flattens the active canvases into one list of elements, computing frames and group effects on
 * the way down so that neither is worked out again from the root for each widget. The list is a
 * snapshot holding plain pointers: build a new one after objects move, change or are destroyed.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UiLayout::UiLayout(const Engine& engine, Vec2 screenPixels) : screen_(screenPixels) {
    std::vector<Canvas*> all;
    for (Canvas* c : engine.findComponents<Canvas>())
        if (c->isActiveAndEnabled()) all.push_back(c);
    // A canvas inside another is drawn as its own layer, not as part of its parent.
    std::stable_sort(all.begin(), all.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* c : all) {
        // The start index is taken before anything is added; the count follows once the tree is
        // walked, so first 5 and a final size of 9 give 4.
        CanvasEntry entry{c, c->scaleFor(screen_), elements_.size(), 0};
        UiFrame frame = RectTransform::canvasFrame(*c, screen_);
        // Groups above a nested canvas still apply to it, although its frame starts afresh.
        CanvasGroup::Effect effect = CanvasGroup::effectOn(c->object());
        elements_.push_back({&c->object(), c, frame, effect});
        for (Object* child : c->object().children()) visit(*child, *c, frame, effect);
        entry.count = elements_.size() - entry.first;
        canvases_.push_back(entry);
    }
}

void UiLayout::visit(Object& object, const Canvas& canvas, const UiFrame& parentFrame,
                     const CanvasGroup::Effect& parentEffect) {
    // Returning here drops the whole branch beneath as well.
    if (!object.activeSelf() || object.destroyPending()) return;
    // The constructor gives a nested canvas its own pass; visiting it here would list its widgets
    // twice.
    if (object.getComponent<Canvas>()) return;
    UiFrame frame = parentFrame;
    if (const RectTransform* r = object.getComponent<RectTransform>())
        frame = r->frameIn(parentFrame);
    CanvasGroup::Effect effect = parentEffect;
    for (CanvasGroup* g : object.getComponents<CanvasGroup>()) effect = g->applyTo(effect);
    // Added before its children, so they draw over it and a backward search meets them first.
    elements_.push_back({&object, &canvas, frame, effect});
    for (Object* child : object.children()) visit(*child, canvas, frame, effect);
}

}  // namespace engine
