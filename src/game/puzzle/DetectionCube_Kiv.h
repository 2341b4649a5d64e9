#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// A volume that fires once, when the boy (player volume) or the gorilla (NPC
// volume) first walks in: objects switch on and off after their own delays.
class DetectionCube_Kiv : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> objectsToEnable;
    std::vector<engine::Ref<engine::Object>> objectsToDisable;
    std::vector<float> objectsEnableTime;
    std::vector<float> objectsDisableTime;
    bool isPlayer = false;
    bool isFirst = false;
    engine::EventList lumoEvent;

    void ActivationObjects();
    void DeActivationObjects();
    engine::Routine ObjectManipulation(engine::Ref<engine::Object> obj, float time,
                                       bool enableStatus);

    // Levels build their volumes with either physics world, so both kinds count.
    void onTriggerEntered3D(const engine::Contact& contact) override;
    void onTriggerEntered2D(const engine::Contact& contact) override;

private:
    void entered(engine::Object& other);
    bool wanted(const engine::Object& other) const;
    void manipulate(const std::vector<engine::Ref<engine::Object>>& objects,
                    const std::vector<float>& times, bool enableStatus);
};
