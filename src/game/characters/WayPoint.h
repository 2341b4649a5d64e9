#pragma once

#include <vector>

#include "game/characters/AnimState.h"
#include "game/characters/CharacterMoveType.h"
#include "game/core/Characters.h"
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/AuthoringCheck.h"

class CharacterControl;

// One stop of a permanent character's walk: a box trigger of the scene world
// (BoxCollider, trigger) on the same object. On its first active frame it
// sends the character named by playerType walking to it; when that
// character's collider enters, it plays the arrival sequence once.
class WayPoint : public engine::Component {
public:
    Characters playerType = Characters::TEACHER;
    float waitBeforeStart = 0;
    // After arrival, with idle shown, before animOnReach.
    float waitBeforeEnd = 0;
    // After animOnReach, before the final turn.
    float waitAfterEnd = 0;
    CharacterMoveType characterFaceType = CharacterMoveType::FaceTargetLeft;
    CharacterMoveType characterFaceTypeOnEnd = CharacterMoveType::FaceTargetLeft;
    AnimState animBeforeStartReach = AnimState::catchAnim;
    AnimState animDuringReach = AnimState::walk;
    AnimState animOnReach = AnimState::run;
    std::vector<engine::Ref<engine::Object>> ObjectsToEnable;
    std::vector<engine::Ref<engine::Object>> ObjectsToDisable;
    // Delays matched by index with the object lists.
    std::vector<float> timeToEnable;
    std::vector<float> timeToDisable;
    bool isReached = false;
    engine::EventList onPathEnd;
    // Arrival also ends the teacher's chatter, whoever walks this route.
    bool isLastWaypoint = false;
    engine::Ref<CharacterControl> characterControlTemp;

    void checkAuthoring(engine::AuthoringCheck& check) const override;
    void onFirstFrame() override;
    void onTriggerEntered3D(const engine::Contact& contact) override;

private:
    engine::Routine Approach();
    engine::Routine OnPlayerReached();
    void EnableObjects();
    void DisableObjects();
    void scheduleSwitches(const std::vector<engine::Ref<engine::Object>>& objects,
                          const std::vector<float>& delays, bool enableStatus);
    engine::Routine ObjectManipulation(engine::Ref<engine::Object> obj, float time,
                                       bool enableStatus);
};
