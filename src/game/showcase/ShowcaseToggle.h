#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Switches another object on and off, for a button to call.
class ShowcaseToggle : public engine::Component {
public:
    engine::Ref<engine::Object> target;
    void Toggle();
};
