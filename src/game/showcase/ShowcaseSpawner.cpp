/*
 * Creates up to perFrame prefab copies each frame until count is reached, filling rows from left
 * to right and stacking them upwards.
 */
#include "game/showcase/ShowcaseSpawner.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

void ShowcaseSpawner::onFrame() {
    // A few at a time, on a fixed lattice with a little jitter, so runs repeat.
    for (int i = 0; i < perFrame && spawned_ < count; ++i, ++spawned_) {
        engine::Object* ball = engine().instantiate(prefab, &object());
        if (!ball) {
            // Ends spawning for good, so a failed instantiate is not retried every frame.
            spawned_ = count;
            return;
        }
        // A width of 4 gives 16 columns, so index 17 lands in column 1 of row 1; the minimum of 1
        // avoids dividing by zero.
        int columns = std::max(1, static_cast<int>(area.x / 0.25f));
        float x = -area.x / 2 + (spawned_ % columns) * 0.25f + 0.03f * std::sin(spawned_ * 1.7f);
        float y = (spawned_ / columns) * 0.25f;
        ball->transform().setLocalPosition({x, y, 0});
    }
}

PH_COMPONENT(ShowcaseSpawner) {
    t.field("prefab", &ShowcaseSpawner::prefab);
    t.field("count", &ShowcaseSpawner::count);
    t.field("area", &ShowcaseSpawner::area);
    t.field("perFrame", &ShowcaseSpawner::perFrame);
}
