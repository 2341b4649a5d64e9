#pragma once

#include "engine/anim/AnimatorOverride.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/characters/Character.h"

// Miss Grove in the older level family: she paces until a puzzle event either
// pranks her or sends her after a child, and ends the level from her side.
class Teacher : public Character {
public:
    bool isPranked = false;
    bool canCaught = false;
    // Set once the prank has landed on her; the neighbour stops talking then.
    bool isEnemyDown = false;
    float timeDelay = 0;
    float xMinLimit = 0;
    float xMaxLimit = 0;
    // Pranked: walk to the prank point, or play the prank where she stands.
    bool isMoving = false;
    engine::Ref<engine::Object> prankPoint;
    // Her animation set once she may catch a child.
    engine::AnimatorOverride secondaryAnimator;
    engine::Ref<engine::Object> EnableObjects;
    float timeToEnableObjects = 0;
    bool hasObjectsToEnable = false;
    bool canMoveRandom = true;
    float waitTime = 0;

    void action(bool state) override;
    void Reaction() override;
    void PlayWinAnimation() override;
    void playLooseAnimations() override {}

    // Sends her after a child: the level is lost there and then.
    void setTarget(engine::Object* go);
    void changeAnimState();
    void hideObjects();

    void onCreated() override;
    void onFrame() override;

private:
    engine::Routine waitAndEndlevel(float waitTime, bool state);
    void swapObject();
    void faceEndPoint();
    void setBool(const char* name, bool value);

    bool objectHid = false;
    engine::Ref<engine::Object> ObjectToHide;
    bool isRight = false;
};
