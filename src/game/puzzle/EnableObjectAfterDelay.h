#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// Each time it becomes active, switches its lists of objects on and off after
// per-object delays.
class EnableObjectAfterDelay : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> ObjectsToEnable;
    std::vector<engine::Ref<engine::Object>> ObjectsToDisable;
    std::vector<float> timeToEnable;
    std::vector<float> timeToDisable;

    void onBecameActive() override;

private:
    void EnableObjects();
    engine::Routine ObjectManipulation(engine::Ref<engine::Object> obj, float time,
                                       bool enableStatus);
    void schedule(const std::vector<engine::Ref<engine::Object>>& objects,
                  const std::vector<float>& times, bool enableStatus);
};
