#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody3D.h"

// Swallows what falls into its trigger volume and, when told to, brings it out
// at an exit: it shrinks to nothing, jumps, and grows back a touch larger
// before physics takes it again.
class Portal : public engine::Component {
public:
    engine::EventList onPortalTrigger;
    std::vector<engine::Ref<engine::Collider>> colliders;
    std::vector<engine::Vec3> sizeOfObjects;
    engine::Vec3 initialScale;
    engine::Ref<engine::Rigidbody3D> rigidbody;
    float SizeMultiplier = 0.015f;
    float TimeRequired = 4;
    engine::Vec3 LocalPosOfEnd;
    bool isVectorLocalPos = false;

    // What went through a portal carries this tag and no portal takes it again.
    static constexpr const char* kPrankItemsTag = "prankItems";

    void MoveObjectToPoint(engine::Object* transform);

    void onTriggerEntered3D(const engine::Contact& contact) override;
    void checkAuthoring(engine::AuthoringCheck& check) const override;

private:
    engine::Routine MoveObjectWithDelay(engine::Ref<engine::Collider> collider,
                                        engine::Vec3 scaleOfOBj);
    // Drops the entries for collider (or a destroyed one, for null) and for its scale.
    void forget(const engine::Collider* collider, const engine::Vec3& scale);
};
