#pragma once

#include <vector>

#include "characters/DependentItems.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

// Shows or hides named props on the permanent characters as a level starts,
// each after its own delay.
class EnableDisableCharaterItems : public engine::Component {
public:
    std::vector<DependentItems> characterItemInfo;

    void onFirstFrame() override;

private:
    engine::Routine EnableDisableObject(float delay, engine::Ref<engine::Object> item,
                                        bool shouldEnable);

    engine::Ref<engine::Object> character;
};
