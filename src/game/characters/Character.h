#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class LevelData;

// Base of the characters that puzzle objects poke: they read and write these
// fields and call the four reactions, whatever the character makes of them.
class Character : public engine::Component {
public:
    engine::Ref<LevelData> _leveldata;
    // Subclasses set it to 0 to stop.
    float movSpeed = 0;
    // Set when the body touches a floor.
    bool isCharacterOnground = false;
    engine::Ref<engine::Object> destinationPoint;
    // Looked up by each subclass when created.
    engine::Ref<engine::Animator> _anim;
    bool canRunTowardsTarget = false;
    // Props that can appear in the hand, by index.
    std::vector<engine::Ref<engine::Object>> handItems;
    bool hasObjectToHide = false;
    std::string winAnimStateBool;
    std::string looseAnimStateBool;
    bool isNPC = false;
    std::vector<engine::Ref<engine::Object>> objectsToEnable;
    std::vector<engine::Ref<engine::Object>> objectsToDisable;
    std::vector<float> objectsEnableTime;
    std::vector<float> objectsDisableTime;

    // state true: the event's success outcome (the prank or hit lands).
    virtual void action(bool state) = 0;
    // Something entered a detection volume.
    virtual void Reaction() = 0;
    virtual void PlayWinAnimation() = 0;
    virtual void playLooseAnimations() = 0;
};
