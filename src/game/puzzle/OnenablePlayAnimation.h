#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// On activation, raises one boolean parameter on each of its animators.
class OnenablePlayAnimation : public engine::Component {
public:
    std::vector<std::string> AnimatorStrings;
    std::vector<engine::Ref<engine::Animator>> _animators;

    void onBecameActive() override;
};
