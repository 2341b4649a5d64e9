/*
 * Fills an area with copies of a prefab, in staggered rows, over one or more frames. The readers
 * and schemas at the top check count and spacing as data is loaded, and onFrame() applies the same
 * limits again before it places anything. Placement depends only on the running index emitted_, so
 * work can stop after any particle and resume next frame with the same result. checkAuthoring()
 * adds up the counts of all emitters in the level against one shared limit.
 */
#include "game/puzzle/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/AuthoringCheck.h"
#include "engine/util/Log.h"
#include "engine/util/NumberText.h"

namespace {

// A count and a spacing as data may write them: what a frame can simulate, not a type's range.
bool readCount(ParticleEmitter& e, const engine::json& j, const engine::JsonPointer& p,
               engine::LoadContext& ctx) {
    int n = 0;
    // Reads into a local, so a failed read or a refused number leaves the emitter's count as it
    // was.
    if (!engine::FieldCodec<int>::read(j, p, ctx, n)) return false;
    if (n < 0 || n > ParticleEmitter::kMostPerLevel) {
        ctx.error(p, "expected 0 to " + std::to_string(ParticleEmitter::kMostPerLevel) +
                         " particles, found " + std::to_string(n));
        return false;
    }
    e.count = n;
    return true;
}
// States the same bounds that readCount() enforces; change the two together.
void countSchema(engine::json& out) {
    engine::FieldCodec<int>::schema(out);
    out["minimum"] = 0;
    out["maximum"] = ParticleEmitter::kMostPerLevel;
}
bool readSpacing(ParticleEmitter& e, const engine::json& j, const engine::JsonPointer& p,
                 engine::LoadContext& ctx) {
    float d = 0;
    if (!engine::FieldCodec<float>::read(j, p, ctx, d)) return false;
    // Written as a negated comparison so that NaN, which fails every comparison, is refused as
    // well.
    if (!(d >= ParticleEmitter::kLeastSpacing)) {
        ctx.error(p, "expected a spacing of at least " +
                         engine::NumberText::format(ParticleEmitter::kLeastSpacing) +
                         ", or the particles start inside each other");
        return false;
    }
    e.spacing = d;
    return true;
}
void spacingSchema(engine::json& out) {
    engine::FieldCodec<float>::schema(out);
    out["minimum"] = ParticleEmitter::kLeastSpacing;
}

}  // namespace

PH_COMPONENT(ParticleEmitter) {
    t.field("prefab", &ParticleEmitter::prefab);
    t.field("count", &countSchema, &readCount);
    t.field("area", &ParticleEmitter::area);
    t.field("spacing", &spacingSchema, &readSpacing);
    t.field("perFrame", &ParticleEmitter::perFrame);
}

void ParticleEmitter::onFrame() {
    // Data that skipped validation still cannot ask for more than a frame can simulate.
    if (count > kMostPerLevel) {
        engine::Log::warning("ParticleEmitter on " + object().path() + ": count " +
                             std::to_string(count) + " cut to " + std::to_string(kMostPerLevel));
        count = kMostPerLevel;
    }
    // Once all particles are out this ends the work of every later frame.
    if (emitted_ >= count) return;
    const float d = std::max(spacing, kLeastSpacing);
    // An area narrower than one step still gets one column, which also keeps the divisions by
    // columns below valid. A width of 2 at spacing 0.5 gives 4 columns, with left at -0.75.
    const int columns = std::max(1, static_cast<int>(area.x / d));
    // Rows a little apart and shifted by half a step, so the pile slumps
    // rather than standing as a lattice; the same every run.
    const float left = -(columns - 1) * d / 2;
    const float bottom = -area.y / 2 + d / 2;
    // With a count of 100 and perFrame 30, the frames end at 30, 60, 90 and 100. Zero or a
    // negative perFrame goes straight to count.
    const int end = perFrame > 0 ? std::min(count, emitted_ + perFrame) : count;
    for (; emitted_ < end; ++emitted_) {
        engine::Object* p = engine().instantiate(prefab, &object());
        if (!p) {
            engine::Log::warning("ParticleEmitter on " + object().path() + ": no " + prefab);
            // Marks the work as finished, so a prefab that cannot be made is reported once and not
            // on every frame.
            emitted_ = count;
            return;
        }
        // With 4 columns, particle 6 lands in row 1, column 2.
        const int row = emitted_ / columns, col = emitted_ % columns;
        // Even rows move a quarter step left and odd rows a quarter step right, which puts
        // neighbouring rows half a step apart. A single column is not shifted.
        const float shift = (row % 2 ? 0.25f : -0.25f) * d * (columns > 1 ? 1.0f : 0.0f);
        // The sine term nudges each particle by at most 2% of the spacing, and depends on the
        // index alone.
        const float x = left + col * d + shift + 0.02f * d * std::sin(emitted_ * 1.7f);
        const float y = bottom + row * d * 1.02f;
        p->transform().setLocalPosition({x, y, 0});
    }
}

void ParticleEmitter::checkAuthoring(engine::AuthoringCheck& check) const {
    // The level's emitters share one budget; the one that goes past it is named.
    long long before = 0;
    // The walk adds up the emitters before this one, so each emitter's check finds its own place
    // in the same order.
    for (engine::Object* root : check.roots())
        for (const ParticleEmitter* e : root->getComponentsInChildren<ParticleEmitter>(true)) {
            if (e == this) {
                const long long after = before + std::max(0, count);
                // With counts of 3000, 1500 and 1000, the third goes from 4500 to 5500 and
                // reports; a fourth starts above the limit and stays silent. A total of exactly
                // 5000 passes.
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
