/*
 * Walks a gorilla forward to its target once two gates are open, in either order: canAttack, set
 * by action(false), and isRoarAnimnEnd, set by RoarAnimEnd. Arrival within stopDistance zeroes
 * movSpeed and starts the timed switching of two object lists. Reaction withdraws the attack and
 * marks the level completed on the shared GameManager_Old.
 */
#include "game/characters/NPC.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/util/Log.h"
#include "game/level/GameManager_Old.h"

PH_COMPONENT(NPC) {
    t.inherit<Character>();
    t.field("npc", &NPC::npc);
    t.field("canAttack", &NPC::canAttack);
    t.field("stopDistance", &NPC::stopDistance);
    t.field("_overrideAnimator", &NPC::_overrideAnimator);
    t.field("onGroundParticle", &NPC::onGroundParticle);
    t.parallel({"objectsToEnable", "objectsEnableTime"});
    t.parallel({"objectsToDisable", "objectsDisableTime"});
    t.op("RoarAnimEnd", &NPC::RoarAnimEnd);
    t.op("EnableHitParticle", &NPC::EnableHitParticle);
    t.op("DisableHitParticle", &NPC::DisableHitParticle);
    t.op("playRoarAnim", &NPC::playRoarAnim);
    t.op("ActivationObjects", &NPC::ActivationObjects);
    t.op("DeActivationObjects", &NPC::DeActivationObjects);
}

namespace {

// An object destroyed while it waits is skipped.
engine::Routine ObjectManipulation(engine::Ref<engine::Object> obj, float time, bool enableStatus) {
    co_await engine::WaitSeconds{time};
    if (obj) obj->setActive(enableStatus);
}

}  // namespace

void NPC::onCreated() {
    _anim = object().getComponent<engine::Animator>();
}

void NPC::setBool(const std::string& name, bool value) {
    if (_anim && !name.empty()) _anim->SetBool(name, value);
}

void NPC::action(bool state) {
    if (state) {
        setBool(winAnimStateBool, true);
    } else if (npc == NPCtype::Gorilla) {
        // onFrame walks along forward without steering, so this yaw decides the direction of the
        // whole walk.
        transform().setEulerAngles({0, -90, 0});
        canAttack = true;
    }
}

void NPC::Reaction() {
    canAttack = false;
    movSpeed = 0;
    if (GameManager_Old::_instance) GameManager_Old::_instance->isLevelCompleted = true;
}

void NPC::playLooseAnimations() {
    setBool(winAnimStateBool, true);
}

void NPC::RoarAnimEnd() {
    engine::Log::info("adasdasd");
    isRoarAnimnEnd = true;
}

void NPC::EnableHitParticle() {
    if (onGroundParticle) onGroundParticle->setActive(true);
}

void NPC::DisableHitParticle() {
    if (onGroundParticle) onGroundParticle->setActive(false);
}

void NPC::playRoarAnim() {
    setBool("isActionPlayed", true);
}

void NPC::ActivationObjects() {
    // The shorter list ends the loop: three objects with two times start two routines. The delays
    // all count from this call and are not added up, so times of 1 and 3 switch objects after 1
    // and 3 seconds.
    for (std::size_t i = 0; i < objectsToEnable.size() && i < objectsEnableTime.size(); ++i)
        startRoutine(ObjectManipulation(objectsToEnable[i], objectsEnableTime[i], true));
}

void NPC::DeActivationObjects() {
    for (std::size_t i = 0; i < objectsToDisable.size() && i < objectsDisableTime.size(); ++i)
        startRoutine(ObjectManipulation(objectsToDisable[i], objectsDisableTime[i], false));
}

void NPC::onFrame() {
    const float d = movSpeed * engine().time().deltaTime();
    if (isCharacterOnground) setBool("isActionPlayed", true);
    if (!canAttack || npc != NPCtype::Gorilla || !isRoarAnimnEnd) return;
    engine::Transform& me = transform();
    // The speed test makes arrival a single event: the branch zeroes movSpeed, so later frames do
    // not start the object routines again. Height counts in the distance, so a target 3 across and
    // 4 up is 5 away. Without a destinationPoint there is no arrival.
    if (destinationPoint && movSpeed != 0 &&
        stopDistance >= (destinationPoint->transform().position() - me.position()).length()) {
        movSpeed = 0;
        setBool("isRun", false);
        ActivationObjects();
        DeActivationObjects();
        return;
    }
    me.translate(me.forward() * d);
    setBool("isRun", true);
}
