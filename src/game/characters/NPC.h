#pragma once

#include "engine/anim/AnimatorOverride.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/characters/Character.h"
#include "game/characters/NPCtype.h"

// A non-player character such as the gorilla: it roars on landing, and once
// released and done roaring walks forward until close to its target, where it
// switches the level's objects. The current family only reads its kind.
class NPC : public Character {
public:
    NPCtype npc = NPCtype::Gorilla;
    bool canAttack = false;
    float stopDistance = 0;
    engine::AnimatorOverride _overrideAnimator;
    engine::Ref<engine::Object> onGroundParticle;

    void action(bool state) override;
    void Reaction() override;
    void PlayWinAnimation() override {}
    void playLooseAnimations() override;

    // Animation events of the roar clip.
    void RoarAnimEnd();
    void EnableHitParticle();
    void DisableHitParticle();
    void playRoarAnim();
    void ActivationObjects();
    void DeActivationObjects();

    bool roarEnded() const { return isRoarAnimnEnd; }

    void onCreated() override;
    void onFrame() override;

private:
    void setBool(const std::string& name, bool value);

    bool isRoarAnimnEnd = false;
};
