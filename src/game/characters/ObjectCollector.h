#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

// Catches falling props (layer 8) and shows the matching collected items. The
// teacher reads ObjectId to know which hand item stands for it.
class ObjectCollector : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> objectsToEnable;
    std::vector<engine::Ref<engine::Object>> objectsToDisable;
    bool canEnableAll = false;
    bool canDisableAll = false;
    engine::Ref<engine::Object> DependentCharacter;
    int ObjectId = 0;
    bool canMakeChild = false;

    void onTriggerEntered3D(const engine::Contact& contact) override;

private:
    void enableObjects(int id, engine::Object& Go);
};
