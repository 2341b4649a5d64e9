/*
 * Creates copies of a prefab as children, a batch each frame, and lays them out in a staggered
 * grid. The running total emitted_ is both the stop condition and the source of each copy's row
 * and column, so the layout does not depend on the batch size.
 */
#include "game/puzzle/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/util/Log.h"

PH_COMPONENT(ParticleEmitter) {
    t.field("prefab", &ParticleEmitter::prefab);
    t.field("count", &ParticleEmitter::count);
    t.field("area", &ParticleEmitter::area);
    t.field("spacing", &ParticleEmitter::spacing);
    t.field("perFrame", &ParticleEmitter::perFrame);
}

void ParticleEmitter::onFrame() {
    if (emitted_ >= count) return;
    // The floor keeps a zero or negative spacing from breaking the division below.
    const float d = std::max(spacing, 0.01f);
    const int columns = std::max(1, static_cast<int>(area.x / d));
    // Rows a little apart and shifted by half a step, so the pile slumps
    // rather than standing as a lattice; the same every run.
    const float left = -(columns - 1) * d / 2;
    // With area 2 by 2 and spacing 0.5 there are 4 columns, and both left and bottom are -0.75,
    // half a step inside the edges.
    const float bottom = -area.y / 2 + d / 2;
    const int end = perFrame > 0 ? std::min(count, emitted_ + perFrame) : count;
    for (; emitted_ < end; ++emitted_) {
        engine::Object* p = engine().instantiate(prefab, &object());
        if (!p) {
            engine::Log::warning("ParticleEmitter on " + object().path() + ": no " + prefab);
            // Marks the whole count as done, so a missing prefab warns once rather than every
            // frame.
            emitted_ = count;
            return;
        }
        const int row = emitted_ / columns, col = emitted_ % columns;
        // A single column gets no shift and stays centred, apart from the tiny sine offset.
        const float shift = (row % 2 ? 0.25f : -0.25f) * d * (columns > 1 ? 1.0f : 0.0f);
        const float x = left + col * d + shift + 0.02f * d * std::sin(emitted_ * 1.7f);
        const float y = bottom + row * d * 1.02f;
        p->transform().setLocalPosition({x, y, 0});
    }
}
