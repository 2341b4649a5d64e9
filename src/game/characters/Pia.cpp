/*
 * Gives a character her own idle clip by overriding her animator's controller on the first frame,
 * and switches on the win animation when asked.
 */
#include "game/characters/Pia.h"

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"

PH_COMPONENT(Pia) {
    t.inherit<Character>();
    t.field("animationClip", &Pia::animationClip);
    t.field("PlayerNum", &Pia::PlayerNum);
}

void Pia::onCreated() {
    _anim = object().getComponent<engine::Animator>();
}

void Pia::onFirstFrame() {
    // The override is built from the current controller, so without one there is nothing to
    // replace.
    if (!_anim || !_anim->controller()) return;
    animatorOverrideController = engine::AnimatorOverride(_anim->controller());
    // A controller without a clip named "Idle" keeps its own.
    if (animationClip) animatorOverrideController.setClip("Idle", animationClip);
    _anim->setOverride(animatorOverrideController);
}

void Pia::PlayWinAnimation() {
    if (_anim && !winAnimStateBool.empty()) _anim->SetBool(winAnimStateBool, true);
}
