#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/util/EnumNames.h"

namespace engine {

// Easing curves for tweens, named so that data can choose one.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// What a tween uses when its caller names no easing.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress for t in [0, 1]: exactly 0 at 0 and exactly 1 at 1, so a
// tween always starts and lands on its end values. Back and elastic overshoot in between.
float easeAt(Ease ease, float t);

template <>
struct EnumNames<Ease> {
    static constexpr std::array<std::pair<Ease, std::string_view>, 31> values{{
        {Ease::Linear, "linear"},           {Ease::InQuad, "inQuad"},
        {Ease::OutQuad, "outQuad"},         {Ease::InOutQuad, "inOutQuad"},
        {Ease::InCubic, "inCubic"},         {Ease::OutCubic, "outCubic"},
        {Ease::InOutCubic, "inOutCubic"},   {Ease::InQuart, "inQuart"},
        {Ease::OutQuart, "outQuart"},       {Ease::InOutQuart, "inOutQuart"},
        {Ease::InQuint, "inQuint"},         {Ease::OutQuint, "outQuint"},
        {Ease::InOutQuint, "inOutQuint"},   {Ease::InSine, "inSine"},
        {Ease::OutSine, "outSine"},         {Ease::InOutSine, "inOutSine"},
        {Ease::InExpo, "inExpo"},           {Ease::OutExpo, "outExpo"},
        {Ease::InOutExpo, "inOutExpo"},     {Ease::InCirc, "inCirc"},
        {Ease::OutCirc, "outCirc"},         {Ease::InOutCirc, "inOutCirc"},
        {Ease::InBack, "inBack"},           {Ease::OutBack, "outBack"},
        {Ease::InOutBack, "inOutBack"},     {Ease::InElastic, "inElastic"},
        {Ease::OutElastic, "outElastic"},   {Ease::InOutElastic, "inOutElastic"},
        {Ease::InBounce, "inBounce"},       {Ease::OutBounce, "outBounce"},
        {Ease::InOutBounce, "inOutBounce"},
    }};
};

}  // namespace engine
