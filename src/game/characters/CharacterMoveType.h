/*
 * Names three yaws whose values are the angles themselves, so a cast to int gives degrees.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/util/EnumNames.h"

// A facing yaw in degrees about the vertical axis.
enum class CharacterMoveType {
    FaceTargetLeft = -90,
    FaceCamera = -180,
    FaceTargetRight = 90,
};

template <>
struct engine::EnumNames<CharacterMoveType> {
    // The pair count is written out, so a new enumerator needs a pair here and a larger count.
    static constexpr std::array<std::pair<CharacterMoveType, std::string_view>, 3> values{{
        {CharacterMoveType::FaceTargetLeft, "FaceTargetLeft"},
        {CharacterMoveType::FaceCamera, "FaceCamera"},
        {CharacterMoveType::FaceTargetRight, "FaceTargetRight"},
    }};
};
