/*
 * Moves an item along a list of points by chaining tweens. StartMoving() stores the path and
 * starts the first leg; each finished leg calls OnTargetReached(), which advances currentTarget
 * and starts the next. That index is the only record of progress, and target() turns it into an
 * object or null.
 */
#include "game/puzzle/MoveObjectInPath.h"

#include <cmath>

#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

PH_COMPONENT(MoveObjectInPath) {
    t.field("moveItem", &MoveObjectInPath::moveItem);
    t.field("targets", &MoveObjectInPath::targets);
    t.field("moveTime", &MoveObjectInPath::moveTime);
    t.field("isRotate", &MoveObjectInPath::isRotate);
    t.field("isLoop", &MoveObjectInPath::isLoop);
    t.field("currentTarget", &MoveObjectInPath::currentTarget);
    t.op("OnTargetReached", &MoveObjectInPath::OnTargetReached);
}

namespace {

// Brings an angle into one turn counted from 0: 450 becomes 90. fmod keeps the sign of its input,
// so -90 stays -90 and needs the added 360 to become 270.
float wrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

}  // namespace

void MoveObjectInPath::StartMoving(const std::vector<engine::Ref<engine::Object>>& path) {
    targets = path;
    // The index is reset before the first leg starts, because both tween methods find their goal
    // through target().
    currentTarget = 0;
    // Nothing to approach: an empty path stays where it is rather than reading past the end.
    if (targets.empty()) return;
    MoveToTarget();
    if (isRotate) RotateToTarget();
}

engine::Object* MoveObjectInPath::target() const {
    if (currentTarget < 0 || currentTarget >= static_cast<int>(targets.size())) return nullptr;
    return targets[static_cast<std::size_t>(currentTarget)].get();
}

// A missing item, target or tween system starts no tween, so no completion follows and the chain
// stops here. moveTime is the length of one leg, not of the whole path.
void MoveObjectInPath::MoveToTarget() {
    engine::Object* item = moveItem.get();
    engine::Object* to = target();
    auto* tweens = engine::Tweens::of(engine());
    if (!item || !to || !tweens) return;
    // The target's coordinates in its parent, used as world coordinates, as the paths are written.
    tweens->move(*item, to->transform().localPosition(), moveTime, engine::TweenSpace::World)
        .ease(engine::Ease::Linear)
        .onComplete([self = engine::Ref<MoveObjectInPath>(this)] {
            // The tween may outlive this component, so the callback holds a reference and tests it
            // before the call.
            if (self) self->OnTargetReached();
        });
}

void MoveObjectInPath::RotateToTarget() {
    engine::Object* item = moveItem.get();
    engine::Object* to = target();
    auto* tweens = engine::Tweens::of(engine());
    if (!item || !to || !tweens) return;
    const engine::Vec3 e = to->transform().eulerAngles();
    tweens->rotate(*item, {wrapDegrees(e.x), wrapDegrees(e.y), wrapDegrees(e.z)}, moveTime,
                   engine::TweenSpace::World)
        .ease(engine::Ease::Linear);
}

void MoveObjectInPath::OnTargetReached() {
    ++currentTarget;
    const int count = static_cast<int>(targets.size());
    // With three targets the index goes from 2 to 3 here; a looping path takes it back to 0, while
    // any other leaves it at 3 and the item rests at the last point.
    if (isLoop && currentTarget >= count) currentTarget = 0;
    if (currentTarget < count) MoveToTarget();
}
