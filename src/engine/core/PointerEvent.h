#pragma once

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class Component;

// A press, drag or release, in screen pixels and in world units on the
// plane of the pressed collider.
struct PointerEvent {
    Vec2 screen;
    Vec3 world;
    Vec3 worldDelta;
    Component* collider = nullptr;
};

}  // namespace engine
