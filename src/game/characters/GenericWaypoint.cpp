/*
 * Drives an object along a list of points as a chain of tweens: each leg starts a turn and a move
 * together, and the move's completion callback starts the next leg, so no per-frame code is
 * needed. movedtowaypointCount carries the place in the route between legs. The chain ends when a
 * leg starts no move or when a non-looping route has made its one follow-up move.
 */
#include "game/characters/GenericWaypoint.h"

#include <string>

#include "engine/anim/Ease.h"
#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "engine/core/Registry.h"
#include "engine/anim/Tweens.h"

using namespace engine;

PH_COMPONENT(GenericWaypoint) {
    t.field("gameObjects", &GenericWaypoint::gameObjects);
    t.field("waypoints", &GenericWaypoint::waypoints);
    t.field("rotationTime", &GenericWaypoint::rotationTime);
    t.field("movetime", &GenericWaypoint::movetime);
    t.field("movedtowaypointCount", &GenericWaypoint::movedtowaypointCount);
    t.field("shouldmoveinloop", &GenericWaypoint::shouldmoveinloop);
    t.op("Rotate", &GenericWaypoint::Rotate);
    t.op("Moveto", &GenericWaypoint::Moveto);
    t.op("movetonext", &GenericWaypoint::movetonext);
    t.op("StopItween", &GenericWaypoint::StopItween);
    t.op("SetAnimatorState", &GenericWaypoint::SetAnimatorState);
}

void GenericWaypoint::onFirstFrame() {
    _animator = object().getComponent<Animator>();
    // The count stays where it is, so the first completion heads for this point again.
    headFor(movedtowaypointCount);
}

void GenericWaypoint::headFor(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= waypoints.size()) {
        Log::warning("GenericWaypoint " + object().path() + ": no point " + std::to_string(index));
        return;
    }
    const Waypoints& point = waypoints[static_cast<std::size_t>(index)];
    // Without a transform Rotate and Moveto return early, so no completion callback follows; the
    // point's animator state is still applied.
    if (!point.transform)
        Log::warning("GenericWaypoint " + object().path() + ": point " + std::to_string(index) +
                     " has no transform, the route stops here");
    Rotate(point.transform.get());
    Moveto(point.transform.get());
    SetAnimatorState(point.AnimState);
}

void GenericWaypoint::Rotate(Object* rotate) {
    Tweens* tweens = Tweens::of(engine());
    if (!rotate || !tweens) return;
    tweens->rotate(object(), rotate->transform().localEulerAngles(), rotationTime);
}

void GenericWaypoint::Moveto(Object* movetoposition) {
    Tweens* tweens = Tweens::of(engine());
    if (!movetoposition || !tweens) return;
    // The callback tests its Ref because the move may finish after this component is gone.
    tweens->move(object(), movetoposition->transform().localPosition(), movetime)
        .ease(Ease::Linear)
        .onComplete([self = Ref<GenericWaypoint>(this)] {
            if (self) self->movetonext();
        });
}

void GenericWaypoint::movetonext() {
    if (moveonetime || waypoints.empty()) return;
    // A non-looping route makes one move from here without advancing the count; that move's
    // completion finds moveonetime set and stops.
    if (!shouldmoveinloop) {
        headFor(movedtowaypointCount);
        moveonetime = true;
        return;
    }
    // With two points and a count of 0 at the start, the legs go to 0, 0, 1, 0, 0, 1, because
    // wrapping sends the object to point 0 without advancing the count. A negative count casts to
    // a huge value and wraps as well.
    if (static_cast<std::size_t>(movedtowaypointCount) >= waypoints.size()) {
        movedtowaypointCount = 0;
        headFor(0);
        return;
    }
    headFor(movedtowaypointCount);
    ++movedtowaypointCount;
}

void GenericWaypoint::StopItween() {
    movedtowaypointCount = 0;
    if (Tweens* tweens = Tweens::of(engine())) tweens->stopAll(object());
}

void GenericWaypoint::SetAnimatorState(int state) {
    for (auto& target : gameObjects) {
        if (!target) continue;
        Animator* animator = target->getComponent<Animator>();
        if (!animator) continue;
        _animator = animator;
        animator->SetInteger("State", state);
    }
}
