#pragma once

#include <vector>

#include "game/characters/DependentItems.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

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
