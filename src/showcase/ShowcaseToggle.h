#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

// Switches another object on and off, for a button to call.
class ShowcaseToggle : public engine::Component {
public:
    engine::Ref<engine::Object> target;
    void Toggle();
};
