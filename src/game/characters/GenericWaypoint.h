#pragma once

#include <vector>

#include "game/characters/Waypoints.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

// Tweens its object from point to point, linearly, turning it to each point's
// rotation and setting each point's state on the animated objects.
class GenericWaypoint : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> gameObjects;
    std::vector<Waypoints> waypoints;
    float rotationTime = 1;
    float movetime = 1;
    // The point the object heads for next.
    int movedtowaypointCount = 0;
    engine::Ref<engine::Animator> _animator;
    bool shouldmoveinloop = true;
    // A non-looping route has made its one move.
    bool moveonetime = false;

    void Rotate(engine::Object* rotate);
    // The point's local coordinates are taken as a world position.
    void Moveto(engine::Object* movetoposition);
    // Also the completion call of each move.
    void movetonext();
    void StopItween();
    void SetAnimatorState(int state);

    void onFirstFrame() override;

private:
    void headFor(int index);
};
