#include "game/puzzle/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/AuthoringCheck.h"
#include "engine/util/Log.h"
#include "engine/util/NumberText.h"

PH_COMPONENT(ParticleEmitter) {
    t.field("prefab", &ParticleEmitter::prefab);
    t.field("count", &ParticleEmitter::count);
    t.field("area", &ParticleEmitter::area);
    t.field("spacing", &ParticleEmitter::spacing);
    t.field("perFrame", &ParticleEmitter::perFrame);
}

void ParticleEmitter::onFrame() {
    // Data that skipped validation still cannot ask for more than a frame can simulate.
    if (count > kMostPerLevel) {
        engine::Log::warning("ParticleEmitter on " + object().path() + ": count " +
                             std::to_string(count) + " cut to " + std::to_string(kMostPerLevel));
        count = kMostPerLevel;
    }
    if (emitted_ >= count) return;
    const float d = std::max(spacing, kLeastSpacing);
    const int columns = std::max(1, static_cast<int>(area.x / d));
    // Rows a little apart and shifted by half a step, so the pile slumps
    // rather than standing as a lattice; the same every run.
    const float left = -(columns - 1) * d / 2;
    const float bottom = -area.y / 2 + d / 2;
    const int end = perFrame > 0 ? std::min(count, emitted_ + perFrame) : count;
    for (; emitted_ < end; ++emitted_) {
        engine::Object* p = engine().instantiate(prefab, &object());
        if (!p) {
            engine::Log::warning("ParticleEmitter on " + object().path() + ": no " + prefab);
            emitted_ = count;
            return;
        }
        const int row = emitted_ / columns, col = emitted_ % columns;
        const float shift = (row % 2 ? 0.25f : -0.25f) * d * (columns > 1 ? 1.0f : 0.0f);
        const float x = left + col * d + shift + 0.02f * d * std::sin(emitted_ * 1.7f);
        const float y = bottom + row * d * 1.02f;
        p->transform().setLocalPosition({x, y, 0});
    }
}

void ParticleEmitter::checkAuthoring(engine::AuthoringCheck& check) const {
    if (count < 0) check.error("count must not be negative", "count");
    if (!(spacing >= kLeastSpacing))
        check.error("spacing must be at least " + engine::NumberText::format(kLeastSpacing) +
                        ", or the particles start inside each other",
                    "spacing");
    // The level's emitters share one budget; the one that goes past it is named.
    long long before = 0;
    for (engine::Object* root : check.roots())
        for (const ParticleEmitter* e : root->getComponentsInChildren<ParticleEmitter>(true)) {
            if (e == this) {
                const long long after = before + std::max(0, count);
                if (after > kMostPerLevel && before <= kMostPerLevel)
                    check.error("the level's emitters make " + std::to_string(after) +
                                    " particles; a frame can simulate at most " +
                                    std::to_string(kMostPerLevel),
                                "count");
                return;
            }
            before += std::max(0, e->count);
        }
}
