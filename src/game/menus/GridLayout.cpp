/*
 * Re-places the active children every frame, so buttons added, removed or toggled at run time
 * settle into the grid without anyone asking for a new layout.
 */
#include "game/menus/GridLayout.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Registry.h"

PH_COMPONENT(GridLayout) {
    t.field("columns", &GridLayout::columns);
    t.field("cellSize", &GridLayout::cellSize);
    t.field("spacing", &GridLayout::spacing);
    t.field("top", &GridLayout::top);
}

void GridLayout::onFrame() {
    // At least one column, since a zero here would divide by zero below.
    const int perRow = std::max(1, columns);
    const float pitchX = cellSize.x + spacing.x;
    const float pitchY = cellSize.y + spacing.y;
    int index = 0;
    for (engine::Object* child : object().children()) {
        // Skipped children do not advance index, so they leave no gap.
        if (!child->activeSelf()) continue;
        auto* rect = child->getComponent<engine::RectTransform>();
        if (!rect) continue;
        const int col = index % perRow;
        const int row = index / perRow;
        rect->setAnchors({0.5f, 1}, {0.5f, 1});
        rect->pivot = {0.5f, 1};
        rect->size = cellSize;
        // Offsets run from the parent's top centre to the cell's top centre. With 5 columns and a
        // pitch of 194, column 0 lands at (0 - 2) * 194 = -388 and column 2 at 0.
        rect->anchoredPosition = {(static_cast<float>(col) - (perRow - 1) * 0.5f) * pitchX,
                                  -top - static_cast<float>(row) * pitchY};
        ++index;
    }
}
