#pragma once

#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Ref.h"

// On activation, raises one boolean parameter on each of its animators.
class OnenablePlayAnimation : public engine::Component {
public:
    std::vector<std::string> AnimatorStrings;
    std::vector<engine::Ref<engine::Animator>> _animators;

    void onBecameActive() override;
};
