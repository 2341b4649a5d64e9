#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/anim/Ease.h"
#include "engine/util/EnumNames.h"
#include "engine/core/Registry.h"
#include "engine/math/Vec3.h"

namespace engine {

// What one step of a tween player does to its object.
enum class TweenStepKind { Move, MoveLocal, Rotate, RotateLocal, Scale, Shake };

template <>
struct EnumNames<TweenStepKind> {
    static constexpr std::array<std::pair<TweenStepKind, std::string_view>, 6> values{{
        {TweenStepKind::Move, "move"},
        {TweenStepKind::MoveLocal, "moveLocal"},
        {TweenStepKind::Rotate, "rotate"},
        {TweenStepKind::RotateLocal, "rotateLocal"},
        {TweenStepKind::Scale, "scale"},
        {TweenStepKind::Shake, "shake"},
    }};
};

// One step of a TweenPlayer, as level data writes it. target is a position,
// Euler angles, a scale or a shake amplitude, by kind.
struct TweenStep {
    TweenStepKind kind = TweenStepKind::Move;
    Vec3 target;
    float duration = 1;
    float delay = 0;
    Ease ease = kDefaultEase;
    // target is an offset from where the object is when the step starts.
    bool relative = false;
};

}  // namespace engine

PH_STRUCT_DECLARE(engine::TweenStep);
