#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class Platform;

// A character that wanders between two points until its platform opens, then
// heads for its destination, or for the prank point once the prank is done.
class EnemyCharacter : public engine::Component {
public:
    engine::Ref<Platform> _platform;
    engine::Ref<engine::Object> destinationPoint;
    engine::Ref<engine::Object> prankPoint;
    float movSpeed = 0;
    engine::Ref<engine::Animator> _playerAnim;
    bool isEnemyDown = false;
    engine::Ref<engine::Object> VFXeffect;
    engine::Ref<engine::Animator> _anim;
    float xMaxLimit = 0;
    float xMinLimit = 0;
    engine::Ref<engine::Object> wanderPoint1;
    engine::Ref<engine::Object> wanderPoint2;
    bool isRight = true;

    // Animation event.
    void playVFXEffect();

    void onCreated() override;
    void onFrame() override;

private:
    void moveTo(const engine::Object& point, float maxStep);
    void face(const engine::Object& point);
    void setBool(const char* name, bool value);
};
