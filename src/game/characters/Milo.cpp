/*
 * Paces a character between two x limits while CanMove is set, and switches the animator bools for
 * running, winning and losing. Both action(true) and contact with an object tagged Ground set
 * CanMove, which onFrame reads to move him and to drive isRun.
 */
#include "game/characters/Milo.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

PH_COMPONENT(Milo) {
    t.inherit<Character>();
    t.field("xMaxLimit", &Milo::xMaxLimit);
    t.field("xMinLimit", &Milo::xMinLimit);
    t.field("isRight", &Milo::isRight);
    t.field("CanMove", &Milo::CanMove);
    t.field("PlayerNum", &Milo::PlayerNum);
    t.field("GroundPoint", &Milo::GroundPoint);
    t.field("GoalPoint", &Milo::GoalPoint);
    t.field("isMoveTowardsGoal", &Milo::isMoveTowardsGoal);
    t.op("moveTowardsGoal", &Milo::moveTowardsGoal);
}

void Milo::onCreated() {
    _anim = object().getComponent<engine::Animator>();
    rb = object().getComponent<engine::Rigidbody3D>();
}

void Milo::setBool(const std::string& name, bool value) {
    if (_anim && !name.empty()) _anim->SetBool(name, value);
}

void Milo::action(bool state) {
    if (state)
        CanMove = true;
    else
        setBool(looseAnimStateBool, true);
}

void Milo::PlayWinAnimation() {
    setBool(winAnimStateBool, true);
}

void Milo::playLooseAnimations() {
    setBool(looseAnimStateBool, true);
}

void Milo::onFrame() {
    if (CanMove) {
        engine::Transform& me = transform();
        me.translate(me.forward() * (movSpeed * engine().time().deltaTime()));
        // The step above has already used the old heading, so a turn shows one frame late. With
        // xMaxLimit 5, an x of 5.05 clears isRight, and the next frame still steps along the old
        // heading before this line turns him.
        me.setEulerAngles({0, isRight ? 90.0f : -90.0f, 0});
        const float x = me.position().x;
        if (x >= xMaxLimit)
            isRight = false;
        else if (x <= xMinLimit)
            isRight = true;
    }
    setBool("isRun", CanMove);
}

void Milo::onCollisionEntered3D(const engine::Contact& contact) {
    if (contact.other && contact.other->tag() == "Ground") CanMove = true;
}
