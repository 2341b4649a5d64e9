#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

// Lays the active child widgets out in rows from the top of this widget,
// centred, in the order they are children; buttons made at run time fall in
// behind the ones placed by hand.
class GridLayout : public engine::Component {
public:
    int columns = 5;
    engine::Vec2 cellSize{170, 170};
    engine::Vec2 spacing{24, 24};
    float top = 0;

    void onFrame() override;
};
