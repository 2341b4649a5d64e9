#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody3D.h"
#include "game/characters/Character.h"

// The boy of the older level family: paces between two x limits while allowed,
// stops in detection volumes and cheers or cries on request. The current
// family's boy carries him disabled: there CharacterControl walks him.
class Milo : public Character {
public:
    float xMaxLimit = 0;
    float xMinLimit = 0;
    bool isRight = true;
    // Pacing allowed; detection volumes clear it.
    bool CanMove = true;
    int PlayerNum = 0;
    engine::Ref<engine::Object> GroundPoint;
    engine::Ref<engine::Object> GoalPoint;
    bool isMoveTowardsGoal = false;
    engine::Ref<engine::Rigidbody3D> rb;

    void action(bool state) override;
    void Reaction() override {}
    void PlayWinAnimation() override;
    void playLooseAnimations() override;
    void moveTowardsGoal() { isMoveTowardsGoal = true; }

    void onCreated() override;
    void onFrame() override;
    void onCollisionEntered3D(const engine::Contact& contact) override;

private:
    void setBool(const std::string& name, bool value);
};
