#pragma once

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorOverride.h"
#include "game/characters/Character.h"

// The girl of the older level family: she idles in a clip of the level's
// choosing and cheers when the prank lands.
class Pia : public Character {
public:
    std::shared_ptr<const engine::AnimationClip> animationClip;
    int PlayerNum = 0;

    void action(bool) override {}
    void Reaction() override {}
    void PlayWinAnimation() override;
    void playLooseAnimations() override {}

    void onCreated() override;
    void onFirstFrame() override;

private:
    engine::AnimatorOverride animatorOverrideController;
};
